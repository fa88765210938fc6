/*
 * Implements helpers for number lists and text, scene objects and 2D rotation. The list writers
 * put a separator after each number, and ToStringList drops the one empty piece this leaves at the
 * end, so a written list reads back unchanged. Both integer parsers share one template built on
 * ToStringList and differ only in the number type.
 */
#include "game/core/CommonFunction.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"

namespace GameLogic {
namespace {

template <class Number>
std::string NumbersToString(std::span<const Number> list, char factor) {
    std::string text;
    text.reserve(list.size() * 4);
    // The longest value, -2147483648, takes 11 characters, so 16 are enough for either type.
    char digits[16];
    for (Number n : list) {
        const auto result = std::to_chars(digits, digits + sizeof(digits), n);
        text.append(digits, result.ptr);
        text += factor;
    }
    return text;
}

// Decimal, with optional surrounding blanks and a leading sign; anything else in the piece is a
// format error.
template <class Number>
Number ParseNumber(std::string_view piece) {
    // Only this copy is trimmed; the error texts quote the whole piece.
    std::string_view s = piece;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars takes no leading plus, so it is dropped here. A minus is left for from_chars,
    // which accepts it for signed types only: "-1" is a format error for uint32_t.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    Number value{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("number out of range: \"" + std::string(piece) + "\"");
    }
    // Stopping short of the end means trailing characters: "12a" parses 12, stops at the a and is
    // rejected.
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) {
        throw std::invalid_argument("not a number: \"" + std::string(piece) + "\"");
    }
    return value;
}

template <class Number>
std::vector<Number> ToNumberList(std::string_view str, char factor) {
    std::vector<Number> numbers;
    for (const std::string& piece : CommonFunction::ToStringList(str, factor)) {
        // A piece of blanks alone is not empty, so it reaches ParseNumber and throws.
        if (!piece.empty()) numbers.push_back(ParseNumber<Number>(piece));
    }
    return numbers;
}

}  // namespace

std::string CommonFunction::SetConfigStringToEmptyIf0(std::string_view str) {
    return str == ConfigNullStr ? std::string() : std::string(str);
}

std::string CommonFunction::UListToString(std::span<const uint32_t> list, char factor) {
    return NumbersToString(list, factor);
}

std::string CommonFunction::ListToString(std::span<const int32_t> list, char factor) {
    return NumbersToString(list, factor);
}

std::vector<std::string> CommonFunction::ToStringList(std::string_view str, char factor) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = str.find(factor, start);
        if (end == std::string_view::npos) {
            if (start < str.size()) pieces.emplace_back(str.substr(start));
            break;  // the piece after the last separator is empty here: dropped
        }
        // "a,,b," has separators at 1, 2 and 4, giving pieces of length 1, 0 and 1; start is then
        // 5, the text's size, and nothing more is added.
        pieces.emplace_back(str.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<int32_t> CommonFunction::ToIntList(std::string_view str, char factor) {
    return ToNumberList<int32_t>(str, factor);
}

std::vector<uint32_t> CommonFunction::ToUintList(std::string_view str, char factor) {
    return ToNumberList<uint32_t>(str, factor);
}

std::string CommonFunction::RemoveCloneStr(std::string_view str) {
    // Text after the mark goes too: "Fish(Clone) 2" gives "Fish".
    const size_t at = str.rfind("(Clone)");
    return std::string(at == std::string_view::npos ? str : str.substr(0, at));
}

Engine::SceneObject* CommonFunction::CreateChildObject(const Engine::SceneObject* item,
                                                       Engine::Transform* parent) {
    if (!item || !parent) return nullptr;
    Engine::SceneObject* child = Engine::Instantiate(*item, parent);
    if (!child) return nullptr;
    Engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    // glm takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return child;
}

void CommonFunction::SetLayer(Engine::Transform& node, int layer) {
    node.GetSceneObject().SetLayer(layer);
    for (Engine::Transform* child : node.Children()) SetLayer(*child, layer);
}

glm::quat CommonFunction::Get2DQuaternion(const glm::vec3& dir) {
    // atan2 measures the angle from +x, but the rotation is meant to turn +y, hence the 90 less:
    // (1, 1) gives 45 - 90 = -45 degrees. A zero vector gives atan2 of 0 and so -90 degrees.
    const float degrees = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace GameLogic
