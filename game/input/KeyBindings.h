#pragma once
// The keys a player can choose for the actions of play: the four swimming directions, the two
// skills and the pause, each one key of the keyboard, kept in the stored settings under
// "key_bind_<action>" as the key's name ("W", "1", "Space"). Unset, an action has its default
// (W S A D, 1, 2, P); "Reset" brings every default back.
//
// Some keys do one thing whatever the player chooses, and cannot be taken: the arrows (they always
// swim and choose buttons), Esc (back), Enter (presses the chosen button) and F11 (full screen).
// A key already used by another action is refused too: Rebind says why and changes nothing.
//
// The swimming keys go to the engine's virtual stick (Engine::Input::SetDirectionKeys); the skill
// buttons and the options read the others here.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/input/Input.h"
#include "game/core/Singleton.h"

enum class EKeyAction : uint8_t { SwimUp, SwimDown, SwimLeft, SwimRight, Skill1, Skill2, Pause, Count };

class KeyBindings : public Singleton<KeyBindings> {
public:
    static constexpr size_t ActionCount = static_cast<size_t>(EKeyAction::Count);
    static constexpr std::array<Engine::EKey, ActionCount> Defaults{
        Engine::EKey::W,    Engine::EKey::S,    Engine::EKey::A, Engine::EKey::D,
        Engine::EKey::Num1, Engine::EKey::Num2, Engine::EKey::P};
    // "key_bind_" + this: the stored key of each action.
    static constexpr std::array<std::string_view, ActionCount> ActionNames{
        "SwimUp", "SwimDown", "SwimLeft", "SwimRight", "Skill1", "Skill2", "Pause"};

    enum class EResult : uint8_t {
        Bound,      // the action has the key now
        Unchanged,  // it had it already
        Taken,      // another action has it (TakenBy says which)
        Reserved,   // the key does one thing always (arrows, Esc, Enter, F11) or is not a keyboard key
    };
    struct Outcome {
        EResult Result = EResult::Bound;
        EKeyAction TakenBy = EKeyAction::Count;
    };

    // Reads every action's key from the stored settings, putting right (with one line each) a
    // name that is no key, a key that cannot be taken or a key two actions share; then hands the
    // swimming keys to the engine.
    void Initialize() override;

    Engine::EKey Key(EKeyAction action) const { return _keys[static_cast<size_t>(action)]; }
    Outcome Rebind(EKeyAction action, Engine::EKey key);
    // Every action back to its default, the stored keys removed.
    void Reset();
    // The action a key is bound to, or Count.
    EKeyAction ActionOf(Engine::EKey key) const;
    static bool IsReserved(Engine::EKey key);

    // While the controls panel waits for a key, the keys are its own: the pause key does not
    // open the options.
    bool Capturing = false;

private:
    static std::string StoredKey(EKeyAction action);
    void Store(EKeyAction action) const;
    void Apply() const;

    std::array<Engine::EKey, ActionCount> _keys = Defaults;
};
