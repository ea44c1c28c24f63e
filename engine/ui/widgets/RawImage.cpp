/*
 * Draws one texture quad, rebuilding only the vertices when just the UV rectangle changes.
 */
#include "engine/ui/widgets/RawImage.h"

#include "engine/ui/canvas/RectTransform.h"

namespace Engine {

void RawImage::SetTexture(Texture* value) {
    if (texture.Get() != value) {
        texture = value;
        SetAllDirty();
    }
}

void RawImage::SetUvRect(Rect value) {
    if (uvRect != value) {
        uvRect = value;
        SetVerticesDirty();
    }
}

// The size of the part shown, in texels: a 256-wide texture with a UV width of 0.5 prefers 128.
// Without a texture it is 0.
float RawImage::PreferredWidth() const {
    return texture ? static_cast<float>(texture->Width()) * uvRect.width : 0;
}

float RawImage::PreferredHeight() const {
    return texture ? static_cast<float>(texture->Height()) * uvRect.height : 0;
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.AddQuad(GetRectTransform().GetRect(), uvRect, Colour());
}

} // namespace Engine
