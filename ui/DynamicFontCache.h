#pragma once

#include "engine/assets/Font.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/UIFont.h"

#include <memory>
#include <string>

namespace BrixFramework {

// Places the characters of a text in a font's glyph texture when first enabled, so that they are ready
// before they are first shown.
class DynamicFontCache : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DynamicFontCache"; }

    std::string TextsForCache;
    Engine::Ref<Engine::Font> BaseFont;
    int FontSize = 0;

    static void RegisterFields();

protected:
    void Start() override;

private:
    // Keeps the face, and with it the glyph texture, alive for the texts that show the characters later.
    std::shared_ptr<Engine::UIFont> face;
};

} // namespace BrixFramework
