#pragma once
// Keeps its object (with the whole tree it roots) alive across scene loads, from the moment the
// object starts.

#include "engine/core/Component.h"

class DontDestroyOnLoad : public Engine::Component {
public:
    void OnStart() override;
};
