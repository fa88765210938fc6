#pragma once
// A player's option kept in the stored settings as one of a few whole numbers (a switch 0 or 1, a
// text size 100, 125 or 150). A stored number that is none of them (an edited file, a value from a
// newer version) is put right where it is read: the fallback is stored in its place and one error
// line names the key, what it held and what is used instead. A value of another kind (a text) is
// replaced by the fallback, and reported, by the settings store itself.

#include <initializer_list>
#include <string_view>

namespace GameLogic {

class StoredChoice {
public:
    StoredChoice() = delete;

    // The stored value when it is one of `allowed`, else `fallback`.
    static int Read(std::string_view key, std::initializer_list<int> allowed, int fallback);
};

}  // namespace GameLogic
