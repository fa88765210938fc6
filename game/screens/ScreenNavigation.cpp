/*
 * Connects the game's views to the engine's focus navigator through callbacks. The callbacks that
 * need the top view look it up at the moment they are called, so a view that opens, closes or
 * changes its scope counts at once. FindTopView makes the choice, and focus starts, focus moves
 * and back are passed on to the view it finds.
 */
#include "game/screens/ScreenNavigation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/FocusNavigator.h"
#include "game/input/KeyBindings.h"
#include "game/screens/SettingUI.h"
#include "game/ui/UIManager.h"

namespace ScreenNavigation {

namespace {

int CanvasRank(EUICanvas canvas) {
    switch (canvas) {
        case EUICanvas::Bottom:
            return 0;
        case EUICanvas::Middle:
            return 1;
        case EUICanvas::Top:
            return 2;
    }
    return 0;
}

int SiblingIndex(const Engine::SceneObject& o) {
    const Engine::Transform* parent = o.GetTransform().Parent();
    if (!parent) return 0;
    const auto& children = parent->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == &o.GetTransform()) return static_cast<int>(i);
    return 0;
}

// The view `focused` belongs to, when it is the top one.
UIBase* ViewOf(const Engine::Selectable& focused) {
    const TopView top = FindTopView();
    if (!top.View || !top.Scope) return nullptr;
    // Focus on a widget outside the top view's scope belongs to nobody here, so that move is not
    // reported.
    return focused.GetSceneObject().GetTransform().IsChildOf(top.Scope->GetTransform()) ? top.View : nullptr;
}

}  // namespace

TopView FindTopView() {
    TopView best;
    const UIManager& ui = UIManager::Instance();
    int bestRank = -1, bestIndex = -1;
    for (const std::string& name : ui.ShowingViews()) {
        UIBase* view = ui.GetOpenedUI(name);
        Engine::SceneObject* node = ui.GetViewObject(name);
        if (!view || !node || !node->ActiveInHierarchy()) continue;
        const int rank = CanvasRank(view->GetUICanvas()), index = SiblingIndex(*node);
        // Starting from -1, the first candidate passes. On equal rank the later sibling wins.
        if (rank < bestRank || (rank == bestRank && index < bestIndex)) continue;
        Engine::SceneObject* scope = view->FocusScope(*node);
        // Checked before best changes, so a higher view that takes no focus leaves the earlier
        // candidate in place.
        if (!scope) continue;
        best = {view, name, scope};
        bestRank = rank;
        bestIndex = index;
    }
    return best;
}

void Back() {
    const TopView top = FindTopView();
    // A true answer ends the matter. With no top view, as in plain play, control falls through to
    // the options.
    if (top.View && top.View->OnBack()) return;
    if (auto* settings = dynamic_cast<SettingUI*>(UIManager::Instance().GetOpenedUI(SettingUI::NAME));
        settings && UIManager::Instance().IsTheUIShowing(SettingUI::NAME))
        settings->OpenOptions();
}

void Install() {
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    nav.Scope = [] { return FindTopView().Scope; };
    nav.StartOf = [](Engine::SceneObject& /*scope*/) -> Engine::Selectable* {
        const TopView top = FindTopView();
        return top.View ? top.View->FocusStart() : nullptr;
    };
    nav.OnBack = [] { Back(); };
    // While a key is being captured for a binding, the navigator is told so, or the same press
    // could also move the focus.
    nav.KeysTaken = [] { return KeyBindings::Instance().Capturing; };
    nav.OnFocusMoved = [](Engine::Selectable& focused) {
        if (UIBase* view = ViewOf(focused)) view->OnFocusMoved(focused);
    };
}

}  // namespace ScreenNavigation
