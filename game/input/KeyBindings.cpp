/*
 * Keeps one key per action in _keys and carries each change on to the stored settings and to the
 * engine's direction keys. Initialize loads the stored names and repairs them, Rebind changes one
 * action once its checks pass, and Reset drops every choice. Each of these paths ends in Apply
 * when it has set the keys, so the engine does not go on steering with old ones.
 */
#include "game/input/KeyBindings.h"

#include <algorithm>
#include <string>

#include "engine/platform/Settings.h"
#include "game/core/MDebug.h"

namespace {

size_t Index(EKeyAction action) { return static_cast<size_t>(action); }

}  // namespace

std::string KeyBindings::StoredKey(EKeyAction action) {
    return "key_bind_" + std::string(ActionNames[Index(action)]);
}

bool KeyBindings::IsReserved(Engine::EKey key) {
    using Engine::EKey;
    switch (key) {
        case EKey::None:
        case EKey::Up:
        case EKey::Down:
        case EKey::Left:
        case EKey::Right:
        case EKey::Escape:
        case EKey::Return:
        case EKey::F11:
        case EKey::Count:
            return true;
        // This leans on the order of EKey: PadLeftShoulder and every value after it are refused,
        // so a keyboard key declared past it could not be chosen.
        default:
            // The pad's buttons have their own fixed roles.
            return key >= EKey::PadLeftShoulder;
    }
}

void KeyBindings::Initialize() {
    _keys = Defaults;
    for (size_t i = 0; i < ActionCount; ++i) {
        const std::string stored = StoredKey(static_cast<EKeyAction>(i));
        // An action with nothing stored keeps its default without an error line.
        if (!Engine::Settings::HasKey(stored)) continue;
        const std::string name = Engine::Settings::GetString(stored, "");
        const Engine::EKey key = Engine::Input::KeyFromName(name);
        if (key != Engine::EKey::None && !IsReserved(key)) {
            _keys[i] = key;
            continue;
        }
        // Put right where it is read: the action keeps its default.
        Engine::Settings::DeleteKey(stored);
        GameLogic::MDebug::LogError(
            stored + " holds \"" + name.substr(0, 24) + "\", " +
            (key == Engine::EKey::None ? "which is no key" : "which cannot be chosen") + "; using " +
            std::string(Engine::Input::KeyName(Defaults[i])));
    }
    // Two actions on one key (a hand edit): one of them could never be used, so every key goes
    // back to its default.
    for (size_t i = 0; i < ActionCount; ++i)
        if (std::count(_keys.begin(), _keys.end(), _keys[i]) > 1) {
            // Logged before Reset, which overwrites _keys[i]. One stored entry can lead here:
            // Skill1 stored as W, with SwimUp still on its default W, counts two.
            GameLogic::MDebug::LogError("the stored keys give " +
                                        std::string(Engine::Input::KeyName(_keys[i])) +
                                        " to two actions; every key is back to its default");
            Reset();
            return;
        }
    Apply();
}

EKeyAction KeyBindings::ActionOf(Engine::EKey key) const {
    for (size_t i = 0; i < ActionCount; ++i)
        if (_keys[i] == key) return static_cast<EKeyAction>(i);
    return EKeyAction::Count;
}

KeyBindings::Outcome KeyBindings::Rebind(EKeyAction action, Engine::EKey key) {
    // Refusing Count here keeps Index(action) inside _keys below.
    if (action >= EKeyAction::Count || IsReserved(key)) return {EResult::Reserved};
    // With the defaults, asking for W on Skill1 finds SwimUp and returns Taken. Swapping two keys
    // therefore needs a free key in between.
    const EKeyAction owner = ActionOf(key);
    if (owner == action) return {EResult::Unchanged};
    if (owner != EKeyAction::Count) return {EResult::Taken, owner};
    _keys[Index(action)] = key;
    Store(action);
    Apply();
    return {EResult::Bound};
}

void KeyBindings::Reset() {
    _keys = Defaults;
    for (size_t i = 0; i < ActionCount; ++i)
        Engine::Settings::DeleteKey(StoredKey(static_cast<EKeyAction>(i)));
    Apply();
}

void KeyBindings::Store(EKeyAction action) const {
    const size_t i = Index(action);
    // Reads _keys, so the new key must be set before this is called. Going back to the default
    // removes the entry instead of storing its name.
    if (_keys[i] == Defaults[i])
        Engine::Settings::DeleteKey(StoredKey(action));
    else
        Engine::Settings::SetString(StoredKey(action), Engine::Input::KeyName(_keys[i]));
}

void KeyBindings::Apply() const {
    Engine::Input::SetDirectionKeys(Key(EKeyAction::SwimUp), Key(EKeyAction::SwimDown),
                                    Key(EKeyAction::SwimLeft), Key(EKeyAction::SwimRight));
}
