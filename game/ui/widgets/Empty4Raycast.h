#pragma once
// An invisible pointer target: its mesh is emptied each time it is built, but it is still hit by
// the pointer, so it catches clicks on transparent areas.

#include "engine/ui/Graphic.h"

class Empty4Raycast : public Engine::Graphic {
public:
    static void RegisterType();

protected:
    void PopulateMesh(Engine::UIMesh& mesh, const Engine::Rect& rect) override;
};
