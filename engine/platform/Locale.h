#pragma once
// The languages the user prefers, as the system reports them, most preferred first: language codes
// with an optional country ("zh", "zh_CN", "en_US.UTF-8"); empty when the system says nothing.
//
// On a Linux desktop that is the environment, read the way the system's own programs read it: the
// locale of messages (LC_ALL, else LC_MESSAGES, else LANG), preceded by the list in LANGUAGE unless
// that locale is "C" or "POSIX". Elsewhere (a phone, a browser, other desktops) the system's
// settings, through SDL.

#include <string>
#include <vector>

namespace Engine {

class Locale {
public:
    static std::vector<std::string> PreferredLanguages();
};

}  // namespace Engine
