/*
 * Polls the skill buttons on every Update, counts each start of a run and offers at most one path
 * to click. Buttons are looked up on first need, and last frame's running flags keep a long run
 * from counting twice.
 */
#include "game/main/AutoPlaySkills.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/screens/GameUI_SkillBtn.h"

namespace GameLogic {

namespace {
bool Shown(const Engine::Component* c) { return c && c->GetSceneObject().ActiveInHierarchy(); }
}  // namespace

GameUI_SkillBtn* AutoPlaySkills::Button(size_t i) {
    if (!_buttons[i]) {
        Engine::SceneObject* obj = Engine::SceneObject::Find(ButtonPaths[i]);
        _buttons[i] = obj ? obj->GetComponent<GameUI_SkillBtn>() : nullptr;
    }
    return _buttons[i].Get();
}

std::string_view AutoPlaySkills::Update(float now, float playTime, bool mayPress) {
    std::string_view press;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        GameUI_SkillBtn* b = Button(i);
        // A missing or hidden button clears its flag, so a ring already showing when it returns
        // counts as a new use.
        if (!b || !b->GetSceneObject().ActiveInHierarchy()) {
            _running[i] = false;
            continue;
        }
        const bool running = Shown(b->Img_RuningBG.Get());
        if (running && !_running[i]) ++_uses[i];
        _running[i] = running;
        const bool ready = !running && !Shown(b->Img_CDMask.Get());
        // The lowest index wins when both are ready; the other waits at least PressInterval.
        if (ready && press.empty()) press = PressPaths[i];
    }
    if (!mayPress || press.empty() || playTime < FirstPressDelay || now - _lastPress < PressInterval)
        return {};
    _lastPress = now;
    return press;
}

std::string AutoPlaySkills::Summary() const {
    std::string text = "skills used:";
    for (size_t i = 0; i < _uses.size(); ++i) {
        text += i == 0 ? " " : ", ";
        text += Names[i];
        text += ' ';
        text += std::to_string(_uses[i]);
    }
    return text;
}

}  // namespace GameLogic
