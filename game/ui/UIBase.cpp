/*
 * Default hooks of a view and the lookup of its nodes by child path. A lookup that fails is logged
 * under the view's registered name and yields nullptr, so binding goes on with the next entry.
 */
#include "game/ui/UIBase.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// Runs the callback before returning, so with this default a close is finished inside CloseUI
// itself.
void UIBase::DoCloseAnimation(const UICloseDone& callback) {
    if (callback) callback();
}

void UIBase::OnInitialize(Engine::Transform& /*uiRoot*/) {}

void UIBase::OnShow(UIArgs /*args*/) {}

std::string UIBase::ViewName() const {
    const Engine::TypeInfo* info = GetTypeInfo();
    return info ? info->FullName : std::string();
}

Engine::SceneObject* UIBase::FindNode(Engine::Transform& root, std::string_view path) const {
    Engine::Transform* node = root.Find(path);
    if (!node) {
        ReportMissingWidget(path, false);
        return nullptr;
    }
    return &node->GetSceneObject();
}

void UIBase::BindWidgets(Engine::Transform& root, std::span<const UIBinding> table) {
    for (const UIBinding& b : table) {
        if (!b.Assign) continue;  // the code finds it itself, when it needs it
        Engine::Transform* node = root.Find(b.Path);
        if (!b.Optional && (!node || !b.Carries(*node))) ReportMissingWidget(b.Path, node != nullptr);
        // Runs for a failed lookup too, which sets the field to nullptr. Assign casts this view to
        // the class owning the field, so the table must belong to this view's class or a base of
        // it.
        b.Assign(*this, node);
    }
}

void UIBase::ReportMissingWidget(std::string_view path, bool nodeFound) const {
    std::string text = ViewName();
    text += nodeFound ? ": the node \"" : ": no node \"";
    text += path;
    text += nodeFound ? "\" lacks the widget it should carry" : "\" in the view";
    Engine::Log::Error(text, "Qop");
}
