/*
 * Shows one skill's icon and description and lets the player use it or dismiss the panel.
 * OnInitialize binds the widgets before attaching the button listeners, which are reached through
 * those handles. From OnShow to OnClose the panel is subscribed to UI_SKILL_DETAIL_SHOW; the
 * message leads to ShowSkillDetail, which stores the skill in _curSkill, read later by the
 * description, a language change and the Use button.
 */
#include "game/screens/SkillDetailUI.h"

#include "engine/render/Sprite.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/SkillManager.h"
#include "game/ui/UIManager.h"

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;
using GameLogic::ESkillType;

namespace {
using DetailShow = Extend::Event::Callback<ESkillType, std::shared_ptr<Engine::Sprite>>;
}

namespace {
// The nodes SkillDetailUIBase finds in its template (--validate checks the same table).
const UIBinding kSkillDetailUIBaseBindings[] = {
    UIBind<&SkillDetailUIBase::Btn_Mask>("Mask"),    UIBind<&SkillDetailUIBase::Btn_Close>("BG/Close"),
    UIBind<&SkillDetailUIBase::Img_Icon>("BG/Icon"), UIBind<&SkillDetailUIBase::Txt_Desc>("BG/Desc"),
    UIBind<&SkillDetailUIBase::Btn_Use>("BG/Use"),
};
}  // namespace

void SkillDetailUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kSkillDetailUIBaseBindings);
}

void SkillDetailUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kSkillDetailUIBaseBindings);
}

void SkillDetailUI::OnInitialize(Engine::Transform& uiRoot) {
    SkillDetailUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
}

void SkillDetailUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Mask.Get()) b->OnClick.AddListener([this] { CloseSelf(); });
    if (UIButton* b = Btn_Close.Get()) b->OnClick.AddListener([this] { CloseSelf(); });
    if (UIButton* b = Btn_Use.Get()) b->OnClick.AddListener([this] { OnUseClick(); });
}

void SkillDetailUI::OnShow(UIArgs /*args*/) {
    // Dropped before joining again, so that a repeated show never holds two subscriptions at once.
    _detailHeard.Reset();
    _detailHeard = MessageCenter::Join(MessageID::UI_SKILL_DETAIL_SHOW,
                                       DetailShow::Bind<&SkillDetailUI::ShowSkillDetail>(this));
}

void SkillDetailUI::OnClose() { _detailHeard.Reset(); }

// The subscription's callback is bound to this object, so it must also go when the view ends
// without a close.
void SkillDetailUI::OnDestory() { OnClose(); }

void SkillDetailUI::ShowSkillDetail(ESkillType type, std::shared_ptr<Engine::Sprite> sprite) {
    _curSkill = type;
    if (Engine::Image* icon = Img_Icon.Get()) icon->SetSprite(std::move(sprite));
    ShowDesc();
}

void SkillDetailUI::ShowDesc() {
    const auto index = static_cast<size_t>(_curSkill);
    // A skill without an entry in SkillInfos leaves the previous text standing.
    if (index >= GameLogic::Const::SkillInfos.size()) return;
    if (Engine::Text* desc = Txt_Desc.Get())
        desc->SetText(ConfigManger::Instance().GetTextContent(GameLogic::Const::SkillInfos[index].DescID));
}

void SkillDetailUI::OnLanguageChange() {
    // A hidden panel can skip this: ShowSkillDetail fetches the text anew for the next skill.
    if (UIManager::Instance().IsTheUIShowing(NAME)) ShowDesc();
}

bool SkillDetailUI::OnBack() {
    CloseSelf();
    return true;
}

void SkillDetailUI::CloseSelf() { UIManager::Instance().CloseGameUI(NAME); }

void SkillDetailUI::OnUseClick() {
    // Without a skill manager nothing is played, but the panel still closes.
    if (SkillManager* sm = SkillManager::Instance()) sm->PlaySkill(_curSkill);
    CloseSelf();
}
