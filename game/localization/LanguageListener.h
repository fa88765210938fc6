#pragma once
// Hears the game's language changes (LocalizeManager::OnLanguageChange) for as long as it lives,
// or until Stop: a member of whatever writes texts of its own, so joining and leaving come in a
// pair without a flag to remember. A LocalizeManager gone first (the end of a test's world) is
// simply not left.

#include "engine/core/Object.h"
#include "game/core/Callback.h"

namespace LocalizationTool {

class LocalizeManager;

class LanguageListener {
public:
    LanguageListener() = default;
    ~LanguageListener() { Stop(); }
    LanguageListener(const LanguageListener&) = delete;
    LanguageListener& operator=(const LanguageListener&) = delete;

    // Joins the instance's event (making the instance when there is none); a second call moves
    // the listening to the new callback.
    void Listen(const Extend::Event::Callback<>& callback);
    void Stop();

private:
    Engine::Handle<LocalizeManager> _source;
    Extend::Event::Callback<> _callback;
};

}  // namespace LocalizationTool
