#pragma once
// The logic half of a view. UIManager pairs one object of a class derived from UIBase with one
// instance of the view's template and calls the hooks below in a fixed order:
//   first show:  OnInitialize(root) → OnShow(args) → DoShowAnimation()
//   later shows: OnShow(args) → DoShowAnimation()
//   close:       OnClose() → DoCloseAnimation(done), and the view is hidden when `done` runs
//   destroy:     OnDestory()
//
// A view is written as two classes: the binding base "<View>Base" (derived straight from UIBase)
// that finds the widgets by child path, and the view "<View>" derived from it that binds the
// handlers. Only the second kind is a view class the manager can create.

#include <any>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/EUICanvas.h"
#include "game/ui/UIBinding.h"

namespace Engine {
class SceneObject;
class Selectable;
}  // namespace Engine

// The arguments of one show request; every caller passes none so far.
using UIArgs = std::span<const std::any>;
// The closing animation calls this when it is done; it may be empty.
using UICloseDone = std::function<void()>;

class UIBase : public Engine::Object {
public:
    static constexpr std::string_view NAME = "UIBase";

    UIBase() = default;
    ~UIBase() override = default;

    virtual EUICanvas GetUICanvas() const { return EUICanvas::Middle; }
    virtual void DoShowAnimation() {}
    // The default calls `callback` at once.
    virtual void DoCloseAnimation(const UICloseDone& callback);
    virtual void OnInitialize(Engine::Transform& uiRoot);
    virtual void OnShow(UIArgs args);
    virtual void OnClose() {}
    virtual void OnDestory() {}

    void InitializeUI(Engine::Transform& uiRoot) { OnInitialize(uiRoot); }
    void ShowUI(UIArgs args) {
        OnShow(args);
        DoShowAnimation();
    }
    void CloseUI(const UICloseDone& callback) {
        OnClose();
        DoCloseAnimation(callback);
    }
    void DestoryUI() { OnDestory(); }

    // The player chose another language (LocalizationTool::LocalizeManager::SetLanguage): the texts
    // and sprites this view writes itself are written again in it, and nothing else changes (no
    // animation restarts, no list scrolls). Called for every loaded view, shown or not, after the
    // template's own localized texts have changed.
    virtual void OnLanguageChange() {}

    // The registered class name of this view ("MenuUI"); empty for an unregistered class.
    std::string ViewName() const;

    // Keyboard and gamepad navigation (screens/ScreenNavigation). The node navigation covers
    // while this is the top view that takes focus, given the view's own node; nullptr: the view
    // takes no focus now (the HUD, a corner button), and the view below it is asked.
    virtual Engine::SceneObject* FocusScope(Engine::SceneObject& view) const { return &view; }
    // The selectable focused first when the view opens (its main button); nullptr: not known
    // yet, or the top-left one.
    virtual Engine::Selectable* FocusStart() const { return nullptr; }
    // "Back" (Esc, the pad's east button) while this is the top view; true when it acted.
    virtual bool OnBack() { return false; }
    // Navigation focused `focused`, a selectable of this view.
    virtual void OnFocusMoved(Engine::Selectable& /*focused*/) {}

protected:
    // The component T on the node at `path` below `root` ("OptionRoot/Vibrate"). A missing node or
    // component is a content error: it is logged with the view and the path, and nullptr returned,
    // so the handlers that would use the widget do nothing.
    template <class T>
    T* FindWidget(Engine::Transform& root, std::string_view path) const {
        Engine::Transform* node = root.Find(path);
        T* widget = node ? node->GetComponent<T>() : nullptr;
        if (!widget) ReportMissingWidget(path, node != nullptr);
        return widget;
    }
    // The node itself at `path`, or nullptr (logged).
    Engine::SceneObject* FindNode(Engine::Transform& root, std::string_view path) const;
    // Binds every entry of `table` under `root` (UIBinding.h): each field gets its node's widget,
    // or nullptr with the line FindWidget logs (none for an optional entry).
    void BindWidgets(Engine::Transform& root, std::span<const UIBinding> table);

public:
    // Every table of paths this view's code finds by name: its binding base's and its own. What
    // OnInitialize binds is what --validate checks against the view's template.
    virtual void CollectBindings(std::vector<std::span<const UIBinding>>& /*out*/) const {}

private:
    void ReportMissingWidget(std::string_view path, bool nodeFound) const;
};
