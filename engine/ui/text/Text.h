/*
 * A Graphic that draws text and reports its preferred size to layout. The setters mark the label
 * dirty, and the mesh is later filled by OnPopulateMesh from the stored settings. Two generators
 * keep drawing and measuring apart.
 */
#pragma once

#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/UIFont.h"

#include <memory>
#include <string>

namespace Engine {

// A text label laid out in its rectangle with its font's metrics.
class Text : public Graphic, public ILayoutElement {
public:
    std::string_view TypeName() const override { return "Text"; }

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    Font* GetFont() const { return font.Get(); }
    void SetFont(Font* value);
    // The font's face, or null without a font.
    UIFont* Face() const { return face.get(); }
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    bool SupportRichText() const { return richText; }
    void SetSupportRichText(bool value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    // Plain public fields: writing them marks nothing dirty, unlike the setters above.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Glyph quads index into the face's texture, so it has to come from the same face that laid
    // them out.
    Texture2D& MainTexture() const override { return face ? face->Texture() : WhiteTexture(); }
    TextGenerationSettings GenerationSettings(Vector2 extents) const;
    // The generator holding the layout of the last mesh build.
    const TextGenerator& CachedTextGenerator() const { return generator; }

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Changed();

    std::string text;
    Ref<Font> font;
    // Derived from font by SetFont and null exactly when no font was given or none was found for
    // it.
    std::shared_ptr<UIFont> face;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    TextGenerator generator;
    // Separate from generator so that measuring does not overwrite the drawn layout. It is mutable
    // because the const size getters run a full layout in it.
    mutable TextGenerator layoutGenerator;
};

} // namespace Engine
