/*
 * Casts each child to its force interface once, so that the lookup made on every tick is normally
 * a plain array read.
 */
#include "game/behaviours/composites/ForceSources.h"

#include "game/bt/BTNode.h"

namespace GameLogic::Units::BT {

void ForceSources::Fill(const ::BT::BTNode& composite) {
    _effects.clear();
    const auto* children = composite.children();
    if (!children) return;
    _effects.reserve(children->size());
    for (::BT::BTNode* child : *children) _effects.push_back(dynamic_cast<IMoveEffect*>(child));
}

IMoveEffect* ForceSources::At(const ::BT::BTNode& composite, size_t index) const {
    const auto* children = composite.children();
    if (!children || index >= children->size()) return nullptr;
    // Equal sizes are taken to mean that the cache still lines up with the children; otherwise the
    // cast is made here.
    if (_effects.size() == children->size()) return _effects[index];
    return dynamic_cast<IMoveEffect*>((*children)[index]);
}

}  // namespace GameLogic::Units::BT
