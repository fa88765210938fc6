#pragma once
// Creates views on first demand, parents them under one of the three layer canvases of "/UIRoot",
// shows and hides them, keeps them cached for the rest of the run and drives their hooks (see
// UIBase). Views are opened and closed only by name, the name of the view class, which is also the
// resource name of its template under "Prefabs/UI/".
//
// Invariants: a name is in the showing list only while its view object is loaded and active; a view
// object is active only while its name is in the showing list. A logic object outlives closing and
// goes only when its view is destroyed.
//
// When the player picks another language every loaded view hears it (UIBase::OnLanguageChange).
//
// Problems are logged with the tag "Qop" and play goes on: a view class that is not registered, a
// missing template, a logic object without a view object, destroying a view that was never loaded.

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/Singleton.h"
#include "game/ui/EUICanvas.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager_GetUIClass.h"

namespace Engine {
class SceneObject;
class Transform;
class Camera;
}  // namespace Engine

class UIManager : public Singleton<UIManager> {
public:
    static constexpr std::string_view LogTag = "Qop";

    UIManager() { _closing.reserve(InitialClosing); }

    std::string respath = "Prefabs/UI/";

    // Finds "/UIRoot" and its children "BottomCanvas", "MiddleCanvas", "TopCanvas" and "UICamera".
    void Initialize() override;

    const std::string& CurrentView_Name() const { return _currentView_Name; }
    int ShowingViewCount() const { return static_cast<int>(_showingView.size()); }
    Engine::Transform* BottomCanvas() const { return _bottomUITransform.Get(); }
    Engine::Transform* MiddleCanvas() const { return _midUITransform.Get(); }
    Engine::Transform* TopCanvas() const { return _topUITransform.Get(); }
    Engine::Camera* UICamera() const;
    Engine::Transform* CanvasRoot(EUICanvas canvas) const;

    template <class... A>
    void ShowGameUI(std::string_view UIName, A&&... args) {
        const std::array<std::any, sizeof...(A)> list{std::any(std::forward<A>(args))...};
        ShowGameUIWithArgs(UIName, UIArgs(list.data(), list.size()));
    }
    void ShowGameUIWithArgs(std::string_view UIName, UIArgs args);
    // `callback` runs after the view is hidden; nothing happens (and no callback) when not showing.
    void CloseGameUI(std::string_view UIName, UICloseDone callback = {});
    void DestoryGameUI(std::string_view UIName);
    void CloseAllGameUI();
    void CloseAllGameUIInCanvas(EUICanvas canvas);
    void DestroyAllGameUI();
    void DestroyAllGameUIInCanvas(EUICanvas canvas);

    bool IsTheUIShowing(std::string_view UIName) const;
    bool IsTheUICurrent(std::string_view UIName) const { return _currentView_Name == UIName; }
    bool IsUIOpened(std::string_view UIName) const;
    bool IsUILoad(std::string_view UIName) const;

    // The logic object and the view object of a name, or nullptr.
    UIBase* GetOpenedUI(std::string_view UIName) const;
    Engine::SceneObject* GetViewObject(std::string_view UIName) const;
    const std::vector<std::string>& ShowingViews() const { return _showingView; }

    // Drops every view object and logic object without running hooks and forgets the canvases and
    // the class registry: a fresh run for tests.
    void ResetForTests();

private:
    UIBase* GetGameUI(std::string_view UIName);
    Engine::SceneObject* LoadViewPerfab(std::string_view UIName, const UIBase& ui);
    void SetUIRectTrans(Engine::SceneObject& view) const;
    void DoShowGameUI(Engine::SceneObject* view, UIBase* ui, bool isNew, std::string_view UIName,
                      UIArgs args);
    void RemoveFromShowing(std::string_view UIName);
    // Closes (when showing) and then drops the view; a hidden view is dropped at once.
    void DestroyView(std::string_view UIName);
    void FinishDestroy(const std::string& UIName);
    // The end of a close: hides the view, takes it off the showing list and calls the caller's
    // callback. Runs once per close; a second call of the same close does nothing.
    void FinishClose(uint32_t closeId);
    // Every loaded view writes its own texts again in the new language.
    void OnLanguageChange();

    // Closes under way. Kept here rather than in the animation's callback, so that the callback
    // holds two words and closing a view in play allocates nothing.
    struct PendingClose {
        uint32_t Id = 0;
        std::string Name;
        UICloseDone Callback;
    };
    static constexpr size_t InitialClosing = 8;
    std::vector<PendingClose> _closing;
    uint32_t _nextCloseId = 1;

    std::string _currentView_Name;
    std::map<std::string, Engine::Handle<Engine::SceneObject>, std::less<>> _mViewDic;
    std::map<std::string, std::unique_ptr<UIBase>, std::less<>> _openedView;
    std::vector<std::string> _showingView;
    Engine::Handle<Engine::Transform> _bottomUITransform;
    Engine::Handle<Engine::Transform> _midUITransform;
    Engine::Handle<Engine::Transform> _topUITransform;
    Engine::Handle<Engine::Camera> _uiCamera;
    Engine::Subscription _language;  // the game's language changes
    UIFramework::Internal::UIManager_GetUIClass _getUIClass;
};
