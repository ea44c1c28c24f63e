#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine {

// A sprite drawn whole, nine-sliced, tiled, or filled part way.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // The values of the fill origin for each fill method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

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
    bool FillCenter() const { return fillCenter; }
    // Sliced and tiled images leave out the middle part when off.
    void SetFillCenter(bool value);

    Texture2D& MainTexture() const override;
    float PixelsPerUnit() const;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Border widths in rectangle units (left, bottom, right, top), shrunk together on an axis where the
    // rectangle is smaller than the borders.
    std::array<float, 4> AdjustedBorders(const Sprite& s, Rect r) const;
    // The u and v of the inside corners of the sprite's border (u min, v min, u max, v max).
    static std::array<float, 4> InnerUV(const Sprite& s);
    void PopulateSliced(VertexHelper& vh, Rect r) const;
    void PopulateTiled(VertexHelper& vh, Rect r) const;
    void PopulateRadial(VertexHelper& vh, Rect r, Rect uv) const;

    Ref<Sprite> sprite;
    Ref<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillCenter = true;
};

} // namespace Engine
