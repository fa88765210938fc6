#pragma once
// A static toolbox: list-to-text conversion for stored values, configuration-cell tests, clone-name
// cleanup, child objects and layers of a subtree, and the 2D facing rotation.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameLogic {

class CommonFunction {
public:
    CommonFunction() = delete;

    // The text a configuration cell uses to mean that it holds no value.
    static constexpr std::string_view ConfigNullStr = "0";

    // True for an absent or empty text and for exactly "0".
    static bool IsConfigStringNull(const char* str) {
        return !str || IsConfigStringNull(std::string_view(str));
    }
    static bool IsConfigStringNull(std::string_view str) { return str.empty() || str == ConfigNullStr; }
    // The empty text for exactly "0", otherwise `str` unchanged.
    static std::string SetConfigStringToEmptyIf0(std::string_view str);

    // Each number followed by `factor`: {1, 2} gives "1,2,"; an empty list gives "".
    static std::string UListToString(std::span<const uint32_t> list, char factor = ',');
    static std::string ListToString(std::span<const int32_t> list, char factor = ',');

    // Splits at every `factor`; a last empty piece is dropped (only that one), inner empty pieces stay:
    // "a,,b," gives "a", "", "b"; "" gives nothing.
    static std::vector<std::string> ToStringList(std::string_view str, char factor = ',');
    // ToStringList without the empty pieces, each parsed as a decimal number. A piece that is not a
    // number throws std::invalid_argument; one out of range throws std::out_of_range.
    static std::vector<int32_t> ToIntList(std::string_view str, char factor = ',');
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor = ',');

    // Cuts `str` at the last "(Clone)": "Fish(Clone)(Clone)" gives "Fish(Clone)".
    static std::string RemoveCloneStr(std::string_view str);

    // A copy of `item` under `parent` at the parent's origin, unscaled and unturned; nullptr when
    // either is missing.
    static Engine::SceneObject* CreateChildObject(const Engine::SceneObject* item, Engine::Transform* parent);
    // Puts `node`'s object and every object below it, depth first in child order, on `layer`.
    static void SetLayer(Engine::Transform& node, int layer);

    // The rotation about z that turns +y onto `dir` (its z is ignored): +y gives the identity, +x a
    // rotation of -90 degrees, -x one of 90 degrees.
    static glm::quat Get2DQuaternion(const glm::vec3& dir);
};

}  // namespace GameLogic
