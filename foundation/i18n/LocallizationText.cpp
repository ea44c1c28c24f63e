/*
 * Shows the text stored under textId in the linked Text component, and registers both fields by
 * name. Without a component or an entry, nothing is changed.
 */
#include "foundation/i18n/LocallizationText.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "foundation/i18n/LocallizationManager.h"

void LocallizationText::CheckLocallization() {
    Engine::Text* text = textComponent.Get();
    if (text == nullptr) {
        return;
    }
    if (auto value = LocallizationManager::Instance().GetLocallizationValueById(textId)) {
        text->SetText(*value);
    }
}

void LocallizationText::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // Registration happens once; a repeated call finds the type and adds no second set of fields.
    if (R::Find("LocallizationText") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<LocallizationText>("LocallizationText");
    R::AddField(type, "textId", &LocallizationText::textId);
    R::AddReference(type, "textComponent", &LocallizationText::textComponent);
}
