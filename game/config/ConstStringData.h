/*
 * Describes a row made of a numeric id and a text, and the table of such rows. The loader fills a
 * row through Fields(), and DeserializeMember then rewrites its text.
 */
#pragma once
// A table of text constants; a cell's "\n" and "/n" marks become line breaks.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/config/ConfigBase.h"
#include "game/config/ConfigDataBase.h"
#include "game/config/ConfigFields.h"

namespace Assets::Config {

class ConstStringData : public ConfigDataBase {
public:
    // ResourcePath puts the part after the last dot into the resource path, so changing it changes
    // which resource is loaded.
    static constexpr std::string_view FullName = "Assets.Config.ConstStringData";

    uint32_t ID = 0;
    std::string Content;

    uint32_t Key() const override { return ID; }
    void DeserializeMember() override;

    static const ConfigFields<ConstStringData>& Fields() {
        // Names must match the JSON keys exactly, since ReadRow rejects missing and unknown
        // fields.
        static const ConfigFields<ConstStringData> fields = ConfigFields<ConstStringData>()
                                                                .Field("ID", &ConstStringData::ID)
                                                                .Field("Content", &ConstStringData::Content);
        return fields;
    }
};

class ConstStringDataConfig : public ConfigBase<ConstStringData> {
public:
    static constexpr std::string_view FullName = "Assets.Config.ConstStringDataConfig";
};

}  // namespace Assets::Config
