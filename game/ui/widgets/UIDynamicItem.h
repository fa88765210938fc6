#pragma once
// Marks one item of a UIDynamic list: which data entry it shows (-1 while parked) and its creation
// number in that list (0 for the first item made, then 1, 2, ...), which stays with it for life.

#include <cstdint>

#include "engine/core/Component.h"

class UIDynamicItem : public Engine::Component {
public:
    int32_t DataIndex = -1;
    int32_t ItemIndex = 0;

    static void RegisterType();
};
