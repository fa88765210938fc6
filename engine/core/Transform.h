#pragma once
// Position, rotation (a quaternion about z) and scale, relative to the parent. Children are
// ordered; the world matrix is cached and recomputed after a change to this node or an ancestor.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class alignas(64) Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    // Rotation about z in degrees, counter-clockwise positive.
    float LocalAngle() const;
    void SetLocalAngle(float degrees);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& worldPosition);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& worldRotation);
    float Angle() const;  // world rotation about z, degrees
    // The world scale of this node (product of local scales; rotation ignored).
    glm::vec3 LossyScale() const;
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 Up() const;     // world +y of this node
    glm::vec3 Right() const;  // world +x

    Transform* Parent() const { return _parent; }
    // Moves this node under `parent` (nullptr: a root of the object's scene) as the last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return _children; }
    // Room for `count` children, for a node that takes children in play (an effect put on it).
    void ReserveChildren(size_t count) { _children.reserve(count); }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    // Finds a descendant by relative path "a/b/c"; nullptr when absent. Inactive nodes count.
    Transform* Find(std::string_view path) const;

    // Advances by one for every change of the world matrix of this node (its own change or an
    // ancestor's, a move to another parent included). Each node counts only its own changes and
    // the count is their sum up the chain, so a change touches no node below the one changed.
    uint32_t ChangeCount() const {
        uint32_t count = _ownChanges;
        for (const Transform* t = _parent; t; t = t->_parent) count += t->_ownChanges;
        return count;
    }

private:
    friend class SceneObject;
    friend class World;
    // A change of this node: counted. The cached world matrices of the subtree go stale with it.
    void MarkDirty();
    const glm::mat4& WorldAt(uint32_t count) const;

    // What the physics sync reads of thousands of bodies' transforms on every step (the change
    // count, the chain above and the pose) comes first: with the component's own fields it fills
    // the first cache line of the node, which is aligned to one.
    Transform* _parent = nullptr;
    // Wraps around: counts are only ever compared for equality.
    uint32_t _ownChanges = 1;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // The cached matrix holds for the ChangeCount it was computed at: any change of this node or
    // of one above it (a move to another parent included) steps the count, so it is checked by
    // comparing counts rather than by marking every node below a change.
    mutable uint32_t _worldChange = 0;
    mutable bool _worldValid = false;
    mutable glm::mat4 _world{1.0f};
    std::vector<Transform*> _children;
};

}  // namespace Engine
