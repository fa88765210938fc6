#pragma once
// Conversions between setters, widget values and the parameter strings of the localization
// records:
//   rectangle parameters  "position,10,20;pivot,0.5,0.5;"  (name,x,y entries, each ended by ';')
//   text parameters       "24,Hello, world"                 (font size, then the text after the
//                                                             first comma, commas kept)

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/IRectSetter.h"
#include "game/localization/TextSetter.h"

namespace LocalizationTool {

using RectSetterList = std::vector<std::unique_ptr<IRectSetter>>;

class SetterUtility {
public:
    SetterUtility() = delete;

    // The entries that convert; the others (and the empty piece after the last ';') are dropped.
    static RectSetterList ToRectSetterList(std::string_view s);
    // "name,x,y": nullptr for fewer than three parts or an unknown name; x or y that does not
    // parse as a number is 0.
    static std::unique_ptr<IRectSetter> ToRectSetter(std::string_view entry);
    static std::string ToRectSetterString(const RectSetterList& list);
    // The setter of that name with its value copied from `rect`; nullptr for an unknown name.
    static std::unique_ptr<IRectSetter> NewRectSetter(std::string_view name, const RectState& rect);

    static TextSetter NewTextSetter(const TextState& text);
    // Nothing for an empty text or one without a comma; a size that does not parse is 0.
    static std::optional<TextSetter> ToTextSetter(std::string_view s);
};

}  // namespace LocalizationTool
