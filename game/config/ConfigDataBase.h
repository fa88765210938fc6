#pragma once
// Base of a table row. Rows are keyed by an unsigned 32-bit id.

#include <cstdint>

namespace Assets::Config {

class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    virtual uint32_t Key() const { return 0; }
    // Normalizes the row's own fields once, after the table was loaded.
    virtual void DeserializeMember() {}
};

}  // namespace Assets::Config
