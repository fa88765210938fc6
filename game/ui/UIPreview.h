#pragma once
// A stand-alone view preview for demo scenes: when its scene starts it sets up the view manager
// (and the text tables the views read) and shows the views named in Views, in order. The scene
// must hold a "/UIRoot" like the start scene's.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class UIPreview : public Engine::Component {
public:
    std::vector<std::string> Views;

    void OnStart() override;
    static void RegisterType();
};
