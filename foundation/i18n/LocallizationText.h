#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "foundation/i18n/LocallizationComponent.h"

#include <string_view>

// Fills a text widget with the manager's text for its id, when there is one.
class LocallizationText : public LocallizationComponent {
public:
    std::string_view TypeName() const override { return "LocallizationText"; }

    void CheckLocallization() override;
    // Makes templates store and rebuild textId and textComponent; safe to call more than once.
    static void RegisterFields();

    int textId = 0;
    Engine::Ref<Engine::Text> textComponent;
};
