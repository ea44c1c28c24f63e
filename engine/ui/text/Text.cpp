/*
 * Keeps a label's text settings, marks what a change makes stale, and builds its mesh. Setters
 * mark vertices or layout dirty; measuring and drawing both pass a fresh settings snapshot to a
 * TextGenerator.
 */
#include "engine/ui/text/Text.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"

namespace Engine {

void Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string_view value) {
    if (text != value) {
        text = value;
        Changed();
    }
}

void Text::SetFont(Font* value) {
    if (font.Get() != value) {
        font = value;
        // The face is resolved here once and kept, so font and face must be set together. All
        // parts go dirty because the face also supplies MainTexture.
        face = value != nullptr ? UIFont::For(*value) : nullptr;
        SetAllDirty();
    }
}

void Text::SetFontSize(int value) {
    if (fontSize != value) {
        fontSize = value;
        Changed();
    }
}

void Text::SetAlignment(TextAnchor value) {
    alignment = value;
    // Alignment moves lines without changing their breaks or sizes, so layout stays valid.
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool value) {
    richText = value;
    Changed();
}

void Text::SetLineSpacing(float value) {
    lineSpacing = value;
    Changed();
}

TextGenerationSettings Text::GenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = face.get();
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.textAnchor = alignment;
    s.color = Colour();
    s.generationExtents = extents;
    s.pivot = GetRectTransform().Pivot();
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    return s;
}

float Text::PreferredWidth() const {
    return layoutGenerator.GetPreferredWidth(text, GenerationSettings({}));
}

float Text::PreferredHeight() const {
    // Wraps to the current width, so the height is only right once the width has been set.
    Vector2 extents{GetRectTransform().GetRect().width, 0};
    TextGenerationSettings s = GenerationSettings(extents);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return layoutGenerator.GetPreferredHeight(text, s);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Without a face no quads are added and the generator keeps its previous contents.
    if (!face) {
        return;
    }
    generator.Populate(text, GenerationSettings(GetRectTransform().GetRect().Size()));
    const auto& verts = generator.Verts();
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        const UIVertex quad[4] = {verts[i], verts[i + 1], verts[i + 2], verts[i + 3]};
        vh.AddUIVertexQuad(quad);
    }
}

} // namespace Engine
