#pragma once
// Gives the text widget on its node the localized text of `ID`: when the node is first made active,
// and again whenever the language changes (LocalizeManager::SetLanguage), whether the node is shown
// or not. Texts a view writes itself (a format filled with a number) are the view's to refresh.
//
//   {"type": "LocalizationTool.LocalizeText", "fields": {"ID": 201}}   beside an Engine.Text

#include <cstdint>

#include "engine/core/Component.h"

namespace LocalizationTool {

class LocalizeText : public Engine::Component {
public:
    int32_t ID = -1;

    void OnCreated() override { Apply(); }
    // Writes the text of ID into the node's text widget; an unknown id writes an empty text (and
    // logs, as every lookup of an unknown id does).
    void Apply();

    static void RegisterType();
};

}  // namespace LocalizationTool
