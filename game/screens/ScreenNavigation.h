#pragma once
// Keyboard and gamepad navigation of the game's views, on the engine's focus navigator.
//
// Navigation covers the top showing view that takes focus: views are ranked by their canvas (top
// over middle over bottom) and, within one, by which came to the front last; a view whose
// FocusScope answers nullptr (the HUD, the settings' corner gear while its options are shut) is
// passed over. So during play, with only the HUD up, the arrows steer the fish and nothing is
// focused; once a view that takes focus opens (the options, the skill details, the win screen),
// the arrows move the focus instead.
//
// "Back" (Esc, the pad's east button) goes to the top view's OnBack (the level list and the skill
// details close, the options shut); when it does not act, back opens the options.

#include <string_view>

class UIBase;
namespace Engine {
class SceneObject;
}

namespace ScreenNavigation {

struct TopView {
    UIBase* View = nullptr;
    std::string_view Name;
    Engine::SceneObject* Scope = nullptr;
};

// Points the engine's navigator at the game's views. Safe to call more than once.
void Install();
// The view navigation covers now and its scope; all empty when none takes focus.
TopView FindTopView();
// What Esc does: the top view's back, else the options open.
void Back();

}  // namespace ScreenNavigation
