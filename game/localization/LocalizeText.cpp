/*
 * Pulls the text for ID from LocalizeManager into the node's Engine::Text at each Apply, keeping
 * no copy, and registers ID so that node data can set it.
 */
#include "game/localization/LocalizeText.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizeManager.h"

namespace LocalizationTool {

void LocalizeText::Apply() {
    Engine::Text* text = GetComponent<Engine::Text>();
    if (!text) return;
    text->SetText(LocalizeManager::Instance()->GetTextContent(ID));
}

void LocalizeText::RegisterType() {
    Engine::TypeRegistry::Register<LocalizeText, Engine::Component>("LocalizationTool.LocalizeText")
        .Field("ID", &LocalizeText::ID);
}

}  // namespace LocalizationTool
