/*
 * Keeps a node's local pose and derives world values from it by walking up the parent chain.
 * Setters only raise the node's own change counter; the world matrix is rebuilt on the next read
 * whose summed count differs from the cached one. World-space setters convert into the parent's
 * space and then go through the local setters. Reparenting and reordering edit either the parent's
 * child list or, for a root, the scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

// Every node below counts this change through its chain, so their cached matrices go stale with
// it without being visited: a turn of a creature touches none of its children.
void Transform::MarkDirty() { ++_ownChanges; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

// The angle comes back within -180 to 180 degrees, so 270 set through SetLocalAngle reads as about
// -90.
float Transform::LocalAngle() const { return glm::degrees(glm::eulerAngles(_localRotation).z); }

// Replaces the whole rotation, so a turn about x or y is lost.
void Transform::SetLocalAngle(float degrees) {
    SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

// Even a cache hit walks the chain once to sum the counts. The reference points at the cache, so a
// later recompute changes what it shows.
const glm::mat4& Transform::LocalToWorld() const { return WorldAt(ChangeCount()); }

// `count` is this node's ChangeCount, so its parent's is `count - _ownChanges`: the chain is
// summed once however deep the node sits.
const glm::mat4& Transform::WorldAt(uint32_t count) const {
    // `_worldValid` forces the first build, since a wrapped count could equal the initial
    // `_worldChange`.
    if (!_worldValid || _worldChange != count) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // With 3 changes on the parent and 2 here, `count` is 5 and the parent is asked for 5 - 2
        // = 3. A point is scaled first, then rotated, then moved.
        _world = _parent ? _parent->WorldAt(count - _ownChanges) * local : local;
        _worldValid = true;
        _worldChange = count;
    }
    return _world;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

// Multiplied up the chain on every call and not cached; scale never enters it.
glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * worldRotation : worldRotation);
}

float Transform::Angle() const { return glm::degrees(glm::eulerAngles(Rotation()).z); }

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Only rotation applies, so unlike TransformPoint the length is kept and position and scale are
// ignored.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the node itself, so this also refuses making a node its own parent.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    SceneObject& self = GetSceneObject();
    // The world pose, count and scene are read while the old parent is still linked; after
    // `_parent` changes they would describe the new chain.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    const uint32_t countBefore = ChangeCount();
    Scene* oldScene = self.GetScene();
    if (_parent) {
        std::erase(_parent->_children, this);
    } else if (self._scene) {
        self._scene->RemoveRoot(self);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // Only a root holds a scene pointer and sits in the scene's root list.
        self._scene = nullptr;
    } else {
        self._scene = oldScene ? oldScene : &World::ActiveScene();
        self._scene->AddRoot(self);
    }
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // An axis on which the parent's scale is 0 gets local scale 0 instead of a division by
        // zero.
        _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // The new chain above sums to something else: the count must still step by exactly one, for
    // this node and (through it) for every node below.
    _ownChanges = countBefore + 1u - (parent ? parent->ChangeCount() : 0u);
    self.RefreshActive(parent ? parent->GetSceneObject().ActiveInHierarchy() : true);
}

size_t Transform::SiblingIndex() const {
    const SceneObject& self = GetSceneObject();
    if (_parent) {
        const auto& list = _parent->_children;
        // Pointer distance from the start of the list gives the index.
        return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    if (Scene* s = self.GetScene()) {
        const std::span<SceneObject* const> roots = s->Roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), &self) - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    SceneObject& self = GetSceneObject();
    if (_parent) {
        auto& list = _parent->_children;
        std::erase(list, this);
        // The index is clamped after the erase, so it counts among the remaining siblings: moving
        // a in [a, b, c] to 2 gives [b, c, a].
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
    } else if (Scene* s = self.GetScene()) {
        s->RemoveRoot(self);
        s->InsertRoot(index, self);
    }
}

// The largest size_t is cut down to the end of the child list by the clamp in SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Consumes one path part per round. An empty path returns this node, and the first child with a
// matching name is final: if two children are called "a" and only the second has "b", "a/b" finds
// nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b/" mean the same as "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : node->_children)
            if (c->GetSceneObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

}  // namespace Engine
