/*
 * Gives a callback's target class in dotted form and tells whether its target still exists.
 */
#include "game/core/Callback.h"

namespace Extend::Event {

std::string CallbackBase::TargetName() const {
    std::string name;
    if (!_desc || !_desc->HasTarget) return name;
    const std::string_view type = _desc->TargetType;
    name.reserve(type.size());
    for (size_t i = 0; i < type.size(); ++i) {
        // Only a pair of colons becomes a dot, and the extra ++i skips the second one; a single
        // colon is copied.
        if (type[i] == ':' && i + 1 < type.size() && type[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += type[i];
        }
    }
    return name;
}

bool CallbackBase::IsTargetAlive() const {
    return _generation == 0 || Engine::ObjectSlots::Resolve(_slot, _generation) != nullptr;
}

}  // namespace Extend::Event
