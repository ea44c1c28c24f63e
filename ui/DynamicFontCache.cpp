/*
 * Requests a prepared set of characters from a font once, in Start, at a single size.
 * RegisterFields exposes the text, font and size that Start reads.
 */
#include "ui/DynamicFontCache.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace BrixFramework {

void DynamicFontCache::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("DynamicFontCache") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<DynamicFontCache>("DynamicFontCache");
    R::AddField(type, "TextsForCache", &DynamicFontCache::TextsForCache);
    R::AddReference(type, "BaseFont", &DynamicFontCache::BaseFont);
    R::AddField(type, "FontSize", &DynamicFontCache::FontSize);
}

void DynamicFontCache::Start() {
    Engine::Font* font = BaseFont.Get();
    // With no text or no font, nothing is requested and face stays empty.
    if (TextsForCache.empty() || font == nullptr) {
        return;
    }
    face = Engine::UIFont::For(*font);
    if (face) {
        face->RequestCharactersInTexture(TextsForCache, FontSize);
    }
}

} // namespace BrixFramework
