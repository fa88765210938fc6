#pragma once
// Widgets of the level list.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIDynamic.h"
#include "game/ui/widgets/UIPager.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class Gradient;

class LevelUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_Back;              // "Back"
    Engine::Handle<UIDynamic> UIDynamic_Content;    // "Scroll View/Viewport/Content"
    Engine::Handle<Engine::Transform> Tran_List;    // "Scroll View"
    Engine::Handle<UIPager> Pager_Panel;            // "Panel"
    Engine::Handle<Gradient> Gradient_Panel;        // "Panel"
    Engine::Handle<Engine::Image> Img_Shade;        // "Shade"
    Engine::Handle<Engine::Text> Txt_Sea;           // "Sea"
    Engine::Handle<UIButton> Btn_PrevPage;          // "PrevPage"
    Engine::Handle<UIButton> Btn_NextPage;          // "NextPage"
    Engine::Handle<Engine::Transform> Tran_Locked;  // "Locked"
    Engine::Handle<Engine::Text> Txt_Locked;        // "Locked/Text"
    Engine::Handle<Engine::Transform> Tran_Pages;   // "Pages": a dot per page, "Dot1", "Dot2", ...

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
