/*
 * Converts stored parameter strings into setter objects and back. Reading splits the string into
 * entries, picks a setter by name and parses its two numbers leniently, so a bad entry is dropped
 * or a bad number becomes 0 while the rest still loads. Writing joins the text each setter gives
 * for itself. No state is kept between calls, and the caller owns the setters it gets.
 */
#include "game/localization/SetterUtility.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/FloatText.h"

namespace LocalizationTool {
namespace {

// Whitespace goes first so that a plus behind it is found; the plus is dropped because
// std::from_chars rejects one. The cast matters for bytes above 127, since a negative char passed
// to isspace is undefined.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

// The whole piece as a finite number, or 0.
float ParseFloat(std::string_view piece) {
    const std::string_view s = Trim(piece);
    float value = 0.0f;
    const auto [ptr, ec] = Engine::FloatText::Parse(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

int32_t ParseInt(std::string_view piece) {
    const std::string_view s = Trim(piece);
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole piece must be used up: "24" gives 24, but "24px" stops early and gives 0, as do an
    // empty piece and a number too big for int32_t.
    if (ec != std::errc() || ptr != s.data() + s.size()) return 0;
    return value;
}

// Names must match exactly and are not trimmed, so " pivot" yields nullptr.
std::unique_ptr<IRectSetter> MakeRectSetter(std::string_view name) {
    if (name == SetterHead::Position) return std::make_unique<RectSetter_AnchorPos>();
    if (name == SetterHead::SizeDelta) return std::make_unique<RectSetter_Size>();
    if (name == SetterHead::Pivot) return std::make_unique<RectSetter_Pivot>();
    if (name == SetterHead::AnchorMin) return std::make_unique<RectSetter_AnchorMin>();
    if (name == SetterHead::AnchorMax) return std::make_unique<RectSetter_AnchorMax>();
    return nullptr;
}

void AppendFloat(std::string& out, float v) {
    std::array<char, 64> digits{};
    const auto result = Engine::FloatText::FormatFixed(digits.data(), digits.data() + digits.size(), v);
    out.append(digits.data(), result.ptr);
}

}  // namespace

std::string RectV2Setter::GetValueString() const {
    std::string text(Name);
    text += ',';
    AppendFloat(text, mValue.x);
    text += ',';
    AppendFloat(text, mValue.y);
    return text;
}

RectSetterList SetterUtility::ToRectSetterList(std::string_view s) {
    RectSetterList list;
    size_t start = 0;
    // The bound includes s.size(), where substr still returns a valid empty piece; having one part
    // only, it converts to nullptr and is not added.
    while (start <= s.size()) {
        size_t end = s.find(';', start);
        if (end == std::string_view::npos) end = s.size();
        if (auto setter = ToRectSetter(s.substr(start, end - start))) list.push_back(std::move(setter));
        start = end + 1;
    }
    return list;
}

std::unique_ptr<IRectSetter> SetterUtility::ToRectSetter(std::string_view entry) {
    std::array<std::string_view, 3> parts{};
    size_t count = 0;
    size_t start = 0;
    while (count < parts.size()) {
        const size_t end = entry.find(',', start);
        if (end == std::string_view::npos) {
            parts[count++] = entry.substr(start);
            break;
        }
        parts[count++] = entry.substr(start, end - start);
        start = end + 1;
    }
    if (count < 3) return nullptr;
    // A fourth part and beyond are ignored; the third ends at the next comma.
    auto setter = MakeRectSetter(parts[0]);
    if (!setter) return nullptr;
    // The cast is unchecked, so every class MakeRectSetter returns has to derive from
    // RectV2Setter.
    static_cast<RectV2Setter&>(*setter).mValue = glm::vec2(ParseFloat(parts[1]), ParseFloat(parts[2]));
    return setter;
}

std::string SetterUtility::ToRectSetterString(const RectSetterList& list) {
    std::string text;
    for (const auto& setter : list) {
        if (!setter) continue;
        text += setter->GetValueString();
        text += ';';
    }
    return text;
}

std::unique_ptr<IRectSetter> SetterUtility::NewRectSetter(std::string_view name, const RectState& rect) {
    auto setter = MakeRectSetter(name);
    if (setter) setter->CopyValue(rect);
    return setter;
}

TextSetter SetterUtility::NewTextSetter(const TextState& text) {
    TextSetter setter;
    setter.CopyValue(text);
    return setter;
}

std::optional<TextSetter> SetterUtility::ToTextSetter(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    TextSetter setter;
    // An empty size still counts: ",Hi" has its comma at 0 and gives size 0 with text "Hi".
    setter.mFontSize = ParseInt(s.substr(0, comma));
    setter.mText = std::string(s.substr(comma + 1));
    return setter;
}

}  // namespace LocalizationTool
