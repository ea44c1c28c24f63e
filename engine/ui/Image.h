#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

// A sprite drawn whole, nine-sliced, or filled part way.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::string_view TypeName() const override { return "Image"; }

    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* value);
    Sprite* GetOverrideSprite() const { return overrideSprite.Get(); }
    void SetOverrideSprite(Sprite* value);
    // The override sprite when set, else the sprite.
    Sprite* ActiveSprite() const;

    Type GetType() const { return type; }
    void SetType(Type value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    // Linear fills start at the left or bottom (0) or the right or top (1); radial ones at the bottom, right,
    // top or left (0 to 3) of a full turn, or at a corner or edge numbered the same way round.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    Texture2D& MainTexture() const override;
    float PixelsPerUnit() const;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void PopulateSliced(VertexHelper& vh, Rect r) const;
    void PopulateRadial(VertexHelper& vh, Rect r, Rect uv) const;

    Ref<Sprite> sprite;
    Ref<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
};

} // namespace Engine
