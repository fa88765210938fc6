/*
 * Keeps the joined manager and the callback together, because leaving the event takes both.
 */
#include "game/localization/LanguageListener.h"

#include "game/localization/LocalizeManager.h"

namespace LocalizationTool {

void LanguageListener::Listen(const Extend::Event::Callback<>& callback) {
    // Runs before _callback is overwritten, since Remove needs the old value.
    Stop();
    LocalizeManager* source = LocalizeManager::Instance();
    source->OnLanguageChange.Add(callback);
    _source = source;
    _callback = callback;
}

void LanguageListener::Stop() {
    if (LocalizeManager* source = _source.Get()) source->OnLanguageChange.Remove(_callback);
    _source.Reset();
}

}  // namespace LocalizationTool
