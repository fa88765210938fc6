/*
 * Loads, shows, closes and destroys the views by name. A loaded view has two halves under the same
 * name: the scene object in _mViewDic and the logic object in _openedView; _showingView lists the
 * names on screen. A show request repairs whichever half is missing and ends in DoShowGameUI. A
 * close waits in _closing until the view's animation reports back to FinishClose, and destroying a
 * showing view is a close with FinishDestroy as its callback. Hooks and callbacks may call back
 * into the manager, so entries are moved out or names copied before they run.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/LocalizeManager.h"
#include "game/ui/AccessibilityOptions.h"

namespace {

void QopError(const std::string& text) { Engine::Log::Error(text, UIManager::LogTag); }
void QopWarning(const std::string& text) { Engine::Log::Warning(text, UIManager::LogTag); }

std::string NotExist(std::string_view name) {
    return "The Game view/ui [ " + std::string(name) + " ] is not exist";
}

}  // namespace

void UIManager::Initialize() {
    Engine::SceneObject* root = Engine::SceneObject::Find("/UIRoot");
    if (!root) {
        QopError("UIManager: the scene has no \"/UIRoot\"; views are placed at the top of the scene");
        return;
    }
    Engine::Transform& t = root->GetTransform();
    _bottomUITransform = t.Find("BottomCanvas");
    _midUITransform = t.Find("MiddleCanvas");
    _topUITransform = t.Find("TopCanvas");
    for (const char* child : {"BottomCanvas", "MiddleCanvas", "TopCanvas"})
        if (!t.Find(child)) QopError(std::string("UIManager: \"/UIRoot\" has no child \"") + child + "\"");
    if (Engine::Transform* camera = t.Find("UICamera")) _uiCamera = camera->GetComponent<Engine::Camera>();
    _getUIClass.Init();
    // The player's text size and motion options, before the first view is drawn.
    AccessibilityOptions::Instance().Initialize();
    // The subscription is kept in _language; ResetForTests ends it by resetting that member.
    _language = LocalizationTool::LocalizeManager::Instance()->OnLanguageChange.Join(
        Extend::Event::MakeCallback<&UIManager::OnLanguageChange>(this));
}

// Walks _openedView itself, so a view's hook must not destroy its own view here: that would erase
// the entry being visited.
void UIManager::OnLanguageChange() {
    for (auto& [name, ui] : _openedView)
        if (ui) ui->OnLanguageChange();
}

Engine::Camera* UIManager::UICamera() const { return _uiCamera.Get(); }

Engine::Transform* UIManager::CanvasRoot(EUICanvas canvas) const {
    switch (canvas) {
        case EUICanvas::Bottom:
            return _bottomUITransform.Get();
        case EUICanvas::Middle:
            return _midUITransform.Get();
        case EUICanvas::Top:
            return _topUITransform.Get();
    }
    return nullptr;
}

Engine::SceneObject* UIManager::GetViewObject(std::string_view UIName) const {
    auto it = _mViewDic.find(UIName);
    return it == _mViewDic.end() ? nullptr : it->second.Get();
}

UIBase* UIManager::GetOpenedUI(std::string_view UIName) const {
    auto it = _openedView.find(UIName);
    return it == _openedView.end() ? nullptr : it->second.get();
}

bool UIManager::IsTheUIShowing(std::string_view UIName) const {
    return std::find(_showingView.begin(), _showingView.end(), UIName) != _showingView.end();
}

// Needs both halves, unlike GetOpenedUI, which asks for the logic alone, and IsUILoad, which asks
// for the view object's entry alone.
bool UIManager::IsUIOpened(std::string_view UIName) const {
    return _openedView.contains(UIName) && _mViewDic.contains(UIName);
}

// Tests the entry, not the object: a view object destroyed elsewhere still counts as loaded here
// until its entry is erased.
bool UIManager::IsUILoad(std::string_view UIName) const { return _mViewDic.contains(UIName); }

// Erasing one match is enough, because DoShowGameUI adds a name only when it is not in the list
// yet.
void UIManager::RemoveFromShowing(std::string_view UIName) {
    auto it = std::find(_showingView.begin(), _showingView.end(), UIName);
    if (it != _showingView.end()) _showingView.erase(it);
}

// Returns the existing logic object or creates and keeps a new one. A name without a class gives
// nullptr and stores nothing, so the next call asks again.
UIBase* UIManager::GetGameUI(std::string_view UIName) {
    if (UIBase* ui = GetOpenedUI(UIName)) return ui;
    std::unique_ptr<UIBase> created = _getUIClass.GetUIClass(UIName);
    if (!created) return nullptr;
    UIBase* raw = created.get();
    _openedView.emplace(std::string(UIName), std::move(created));
    return raw;
}

void UIManager::ShowGameUIWithArgs(std::string_view UIName, UIArgs args) {
    auto viewIt = _mViewDic.find(UIName);
    // A view object destroyed behind the manager's back counts as not loaded.
    if (viewIt != _mViewDic.end() && !viewIt->second.IsAlive()) {
        _mViewDic.erase(viewIt);
        viewIt = _mViewDic.end();
    }
    Engine::SceneObject* view = viewIt == _mViewDic.end() ? nullptr : viewIt->second.Get();
    UIBase* ui = GetOpenedUI(UIName);

    if (view && ui) {
        DoShowGameUI(view, ui, false, UIName, args);
        return;
    }
    // The scene object is there but its logic is not. The new logic has no widgets bound yet, so
    // it is shown as new, and the name must leave _showingView first, or DoShowGameUI would return
    // before InitializeUI.
    if (view) {
        ui = GetGameUI(UIName);
        if (!ui) {
            QopError("The name of the UIClass [ " + std::string(UIName) + " ] is not exist");
            return;
        }
        RemoveFromShowing(UIName);
        DoShowGameUI(view, ui, true, UIName, args);
        return;
    }
    // Logic without a view object: its widgets are gone, so it is dropped and built afresh below.
    // A load that failed earlier also leads here, since GetGameUI had already stored the logic.
    if (ui) {
        QopWarning("The conflict in viewDic&uiDic.Skip...");
        auto it = _openedView.find(UIName);
        // Taken out of the map before the hook runs, so a lookup from OnDestory no longer finds
        // it.
        std::unique_ptr<UIBase> stale = std::move(it->second);
        _openedView.erase(it);
        stale->OnDestory();
    }
    // The old view object may have vanished while showing, which leaves its name in the list.
    RemoveFromShowing(UIName);
    ui = GetGameUI(UIName);
    if (!ui) {
        QopError("The name of the UIClass [ " + std::string(UIName) + " ] is not exist");
        return;
    }
    // The logic is created before the view object because its GetUICanvas picks the parent layer.
    // A failed load passes nullptr on, and DoShowGameUI logs it and stops.
    view = LoadViewPerfab(UIName, *ui);
    DoShowGameUI(view, ui, true, UIName, args);
}

Engine::SceneObject* UIManager::LoadViewPerfab(std::string_view UIName, const UIBase& ui) {
    const std::string path = respath + std::string(UIName);
    if (!Engine::Resources::Exists<Engine::TemplateAsset>(path)) {
        QopError(NotExist(UIName));
        return nullptr;
    }
    std::shared_ptr<Engine::TemplateAsset> asset = Engine::Resources::Load<Engine::TemplateAsset>(path);
    Engine::SceneObject* view = asset ? Engine::Instantiate(*asset, CanvasRoot(ui.GetUICanvas())) : nullptr;
    if (!view) {
        QopError(NotExist(UIName));
        return nullptr;
    }
    view->SetName(std::string(UIName));
    SetUIRectTrans(*view);
    // try_emplace would keep an existing entry, so the caller must have erased a dead one first,
    // as ShowGameUIWithArgs does.
    _mViewDic.try_emplace(std::string(UIName), view);
    return view;
}

void UIManager::SetUIRectTrans(Engine::SceneObject& view) const {
    // Each view is a canvas of its own inside its layer, so it takes pointer input by itself.
    if (!view.GetComponent<Engine::Canvas>()) {
        view.AddComponent<Engine::Canvas>();
        view.AddComponent<Engine::GraphicRaycaster>();
    }
    Engine::Transform& t = view.GetTransform();
    t.SetLocalScale(glm::vec3(1.0f));
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalPosition(glm::vec3(0.0f));
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&t)) {
        rect->SetPivot({0.5f, 0.5f});
        rect->Stretch();
    }
    // Stays hidden until DoShowGameUI activates it.
    view.SetActive(false);
}

// Brings the view to the front of its layer and, if it was not showing, activates it and runs its
// hooks. `isNew` must be true exactly when the logic object has not been initialised for this view
// object.
void UIManager::DoShowGameUI(Engine::SceneObject* view, UIBase* ui, bool isNew, std::string_view UIName,
                             UIArgs args) {
    if (!view || !ui) {
        QopError(NotExist(UIName));
        return;
    }
    view->GetTransform().SetAsLastSibling();
    _currentView_Name = std::string(UIName);
    // A view already showing is only moved to the front: its hooks do not run again and `args` go
    // unused. A view whose closing animation still runs counts as showing.
    if (IsTheUIShowing(UIName)) return;
    view->SetActive(true);
    // Listed before the hooks run, so a view that closes itself from OnShow is found by
    // CloseGameUI.
    _showingView.emplace_back(UIName);
    if (isNew) ui->InitializeUI(view->GetTransform());
    ui->ShowUI(args);
}

// Starts a close; the view stays active and listed as showing until FinishClose. A name that is
// not showing is ignored, and its callback is not called.
void UIManager::CloseGameUI(std::string_view UIName, UICloseDone callback) {
    if (!IsTheUIShowing(UIName)) return;
    UIBase* ui = GetGameUI(UIName);
    const uint32_t id = _nextCloseId;
    // After UINT32_MAX the counter goes on at 1, so wrapping round does not hand out 0.
    _nextCloseId = _nextCloseId == UINT32_MAX ? 1 : _nextCloseId + 1;
    // Queued before CloseUI, because a view without a closing animation calls `done` inside that
    // call and FinishClose must find the entry.
    _closing.push_back(PendingClose{id, std::string(UIName), std::move(callback)});
    // Carries the id instead of the name, so it completes this one close, and a second call finds
    // no entry and does nothing.
    auto done = [this, id] { FinishClose(id); };
    if (!ui) {
        done();
        return;
    }
    ui->CloseUI(done);
}

void UIManager::FinishClose(uint32_t closeId) {
    const auto it = std::find_if(_closing.begin(), _closing.end(),
                                 [closeId](const PendingClose& c) { return c.Id == closeId; });
    if (it == _closing.end()) return;
    // Moved out and erased first: the callback may start or finish other closes, which changes
    // _closing.
    PendingClose close = std::move(*it);
    _closing.erase(it);
    if (Engine::SceneObject* view = GetViewObject(close.Name)) view->SetActive(false);
    RemoveFromShowing(close.Name);
    if (close.Callback) close.Callback();
}

// Removes both halves; either may already be missing. The logic goes first, so its OnDestory runs
// before the manager destroys the view object.
void UIManager::FinishDestroy(const std::string& UIName) {
    auto it = _openedView.find(UIName);
    if (it != _openedView.end()) {
        std::unique_ptr<UIBase> ui = std::move(it->second);
        _openedView.erase(it);
        ui->DestoryUI();
    }
    // Looked up only after the hook, which may itself have changed _mViewDic.
    auto viewIt = _mViewDic.find(UIName);
    if (viewIt != _mViewDic.end()) {
        Engine::SceneObject* view = viewIt->second.Get();
        _mViewDic.erase(viewIt);
        if (view) Engine::SceneObject::Destroy(view);
    }
}

void UIManager::DestroyView(std::string_view UIName) {
    // An owned copy, because the callback can run after the caller's string is gone.
    std::string name(UIName);
    if (IsTheUIShowing(UIName)) {
        CloseGameUI(UIName, [this, name] { FinishDestroy(name); });
        return;
    }
    // A hidden view has no close to wait for: it goes at once.
    FinishDestroy(name);
}

void UIManager::DestoryGameUI(std::string_view UIName) {
    if (!IsUILoad(UIName)) {
        QopWarning("The view dic has no view object named [ " + std::string(UIName) + " ].");
        return;
    }
    DestroyView(UIName);
}

void UIManager::CloseAllGameUI() {
    // A copy, since a close that finishes at once erases its name from _showingView during the
    // loop.
    const std::vector<std::string> names = _showingView;
    for (const std::string& name : names) CloseGameUI(name);
}

void UIManager::CloseAllGameUIInCanvas(EUICanvas canvas) {
    Engine::Transform* root = CanvasRoot(canvas);
    const std::vector<std::string> names = _showingView;
    for (const std::string& name : names) {
        Engine::SceneObject* view = GetViewObject(name);
        // Views are matched by their actual parent, not by GetUICanvas. If the layer was not
        // found, `root` is nullptr and views without a parent match.
        if (view && view->GetTransform().Parent() == root) CloseGameUI(name);
    }
}

// Names are gathered first because DestroyView erases from _mViewDic. Each is checked again before
// its turn, as the hooks of one view may already have destroyed another.
void UIManager::DestroyAllGameUI() {
    std::vector<std::string> names;
    for (const auto& [name, view] : _mViewDic) names.push_back(name);
    for (const std::string& name : names)
        if (IsUILoad(name)) DestroyView(name);
}

void UIManager::DestroyAllGameUIInCanvas(EUICanvas canvas) {
    Engine::Transform* root = CanvasRoot(canvas);
    std::vector<std::string> names;
    for (const auto& [name, view] : _mViewDic)
        if (view.Get() && view->GetTransform().Parent() == root) names.push_back(name);
    for (const std::string& name : names)
        if (IsUILoad(name)) DestroyView(name);
}

// Drops everything without running OnClose, OnDestory or waiting close callbacks. _nextCloseId is
// left counting, so a `done` from before the reset does not match a close started soon after.
// Initialize has to run again before views find their layers.
void UIManager::ResetForTests() {
    for (auto& [name, view] : _mViewDic)
        if (view.IsAlive()) Engine::SceneObject::Destroy(view.Get());
    _mViewDic.clear();
    _openedView.clear();
    _showingView.clear();
    _closing.clear();
    _currentView_Name.clear();
    _bottomUITransform.Reset();
    _midUITransform.Reset();
    _topUITransform.Reset();
    _uiCamera.Reset();
    _getUIClass = {};
    _language.Reset();
}
