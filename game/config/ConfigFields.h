#pragma once
// How a row class names its stored fields and their types, so the loader can fill a row from one
// record of a table resource and report a bad cell by its field name.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Assets::Config {

template <class Row>
class ConfigFields {
public:
    using Member =
        std::variant<uint32_t Row::*, int32_t Row::*, float Row::*, bool Row::*, std::string Row::*>;
    struct Entry {
        std::string_view Name;
        Member Target;
        bool Optional = false;  // a record may leave it out; the row's default stays
    };

    template <class M>
    ConfigFields& Field(std::string_view name, M Row::*member) {
        _entries.push_back({name, Member(member)});
        return *this;
    }

    // A column that older tables do not have.
    template <class M>
    ConfigFields& OptionalField(std::string_view name, M Row::*member) {
        _entries.push_back({name, Member(member), true});
        return *this;
    }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace Assets::Config
