#pragma once

#include "engine/core/math/Rect.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine {

// A texture drawn over the rectangle through a UV rectangle.
class RawImage : public Graphic, public ILayoutElement {
public:
    std::string_view TypeName() const override { return "RawImage"; }

    // Any texture kind: a render texture shows what its camera rendered.
    Texture* GetTexture() const { return texture.Get(); }
    void SetTexture(Texture* value);
    Rect UvRect() const { return uvRect; }
    void SetUvRect(Rect value);

    Texture& MainTexture() const override { return texture ? *texture : WhiteTexture(); }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace Engine
