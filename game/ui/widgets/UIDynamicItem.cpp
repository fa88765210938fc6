/*
 * Registers the item marker as a component, with both of its numbers exposed as fields.
 */
#include "game/ui/widgets/UIDynamicItem.h"

#include "engine/core/TypeRegistry.h"

void UIDynamicItem::RegisterType() {
    Engine::TypeRegistry::Register<UIDynamicItem, Engine::Component>("UIDynamicItem")
        .Field("DataIndex", &UIDynamicItem::DataIndex)
        .Field("ItemIndex", &UIDynamicItem::ItemIndex);
}
