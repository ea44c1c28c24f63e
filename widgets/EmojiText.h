#pragma once

#include "engine/core/Event.h"
#include "engine/ui/text/Text.h"

#include <string>
#include <string_view>

namespace Quern::UI {

// Rich text with inline emoji and clickable links.
class EmojiText : public Engine::Text {
public:
    std::string_view TypeName() const override { return "EmojiText"; }

    // A link was clicked: its content, then its info.
    Engine::Event<const std::string&, const std::string&> OnHrefClick;

    // Raises OnHrefClick for the link with `content` and `info`.
    void RaiseHrefClick(std::string_view content, std::string_view info);

    // Registers the type with the text's fields (the text's own registration must have run).
    static void RegisterFields();
};

} // namespace Quern::UI
