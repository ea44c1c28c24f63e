/*
 * Passes link clicks on as an event with owned strings, so listeners don't depend on the caller's
 * views, and registers the type with a copy of Text's fields.
 */
#include "widgets/EmojiText.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void EmojiText::RaiseHrefClick(std::string_view content, std::string_view info) {
    OnHrefClick.Invoke(std::string(content), std::string(info));
}

void EmojiText::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("EmojiText") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<EmojiText>("EmojiText");
    // If Text isn't registered yet, its fields are not copied, and the check above makes later
    // calls return early.
    if (const R::Type* text = R::Find("Text")) {
        type.fields = text->fields;
    }
}

} // namespace Quern::UI
