/*
 * Checks which stencil bits a mask writes and clears, both by reading material properties and by
 * replaying the passes on one pixel value. The tests ask for a mask's material themselves through
 * Modified, and read the unmask material only after that. Draw calls are nested in drawing order,
 * outer mask first and unmask last, so the bits left for later drawing can be compared as one
 * number.
 */
#include "ui/UIMask.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/StencilMaterial.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <vector>

using namespace Engine;
using Quern::UI::EMaskLayer;
using Quern::UI::UIMask;

namespace {

struct Stencil {
    int ref, comp, readMask, writeMask;
};

Stencil Of(const Material& m) {
    return {m.GetInt("_Stencil"), m.GetInt("_StencilComp"), m.GetInt("_StencilReadMask"),
            m.GetInt("_StencilWriteMask")};
}

// One pixel's stencil value after a replace pass with `m` (always or equal comparison).
int Draw(int value, const Material& m) {
    Stencil s = Of(m);
    // Any comparison other than Always is treated as Equal on the bits of the read mask: with ref
    // 67 and read mask 1, a pixel of 129 passes and a pixel of 0 does not.
    bool pass = s.comp == static_cast<int>(StencilMaterial::Compare::Always) ||
                (value & s.readMask) == (s.ref & s.readMask);
    // Only bits in the write mask change: 129 drawn with ref 0 and write mask 127 becomes 128.
    return pass ? (value & ~s.writeMask) | (s.ref & s.writeMask) : value;
}

class UIMaskTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = &MakeRect("canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
    }
    // The Image supplies the graphic whose material Modified passes in. The layer is set after the
    // mask is added, so a material must be asked for after this returns.
    UIMask& MakeMask(std::string_view name, RectTransform& parent, EMaskLayer layer) {
        RectTransform& rt = MakeRect(name, &parent);
        rt.SetSizeDelta({100, 100});
        rt.GetGameObject().AddComponent<Image>();
        auto& mask = rt.GetGameObject().AddComponent<UIMask>();
        mask.MaskLayer = layer;
        return mask;
    }
    // Returns the mask's own material, or the very material passed in when the mask cannot be
    // applied.
    static Material& Modified(UIMask& mask) {
        return mask.GetModifiedMaterial(mask.GetGraphic()->GetMaterial());
    }
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(UIMaskTest, TopLevelMaskKeepsItsLayerBitAfterTheUnmaskPass) {
    UIMask& mask = MakeMask("mask", *canvas, EMaskLayer::Layer0);
    Material& m = Modified(mask);
    ASSERT_EQ(&m, mask.MaskMaterial());
    Stencil s = Of(m);
    // Depth 0 takes bit 1 and Layer0 takes bit 128, together 129. With no mask around it there is
    // nothing to compare with, hence Always.
    EXPECT_EQ(s.ref, 129);
    EXPECT_EQ(s.comp, static_cast<int>(StencilMaterial::Compare::Always));
    EXPECT_EQ(s.readMask, 127);
    EXPECT_EQ(s.writeMask, 255);
    EXPECT_EQ(m.GetInt("_ColorMask"), StencilMaterial::kColorWriteAll);

    Material* unmask = mask.UnmaskMaterial();
    ASSERT_NE(unmask, nullptr);
    // The unmask pass hangs on the same graphic as its only pop material, and with a colour mask
    // of 0 it changes the stencil alone.
    EXPECT_EQ(mask.GetGraphic()->PopMaterialCount(), 1);
    EXPECT_EQ(mask.GetGraphic()->GetPopMaterial(0), unmask);
    Stencil u = Of(*unmask);
    EXPECT_EQ(u.ref, 0);
    EXPECT_EQ(u.writeMask, 127);
    EXPECT_EQ(unmask->GetInt("_ColorMask"), 0);

    int pixel = Draw(Draw(0, m), *unmask);
    EXPECT_EQ(pixel, 128); // depth bits cleared, layer bit 7 kept

    // Disabling has to give back both the mask and the unmask material, or the cache would not be
    // empty.
    mask.SetEnabled(false);
    EXPECT_EQ(mask.MaskMaterial(), nullptr);
    EXPECT_EQ(StencilMaterial::CacheSize(), 0);
}

TEST_F(UIMaskTest, NestedMasksKeepEveryLayerBit) {
    UIMask& outer = MakeMask("outer", *canvas, EMaskLayer::Layer0);
    // Being a child of the outer mask is what gives the inner one depth 1.
    UIMask& inner = MakeMask("inner", outer.GetGraphic()->GetRectTransform(), EMaskLayer::Layer1);
    Material& om = Modified(outer);
    Material& im = Modified(inner);
    Stencil s = Of(im);
    // Own depth bit 2, outer depth bit 1 and layer bit 64 make 67. Only bit 1 is compared, so the
    // inner mask draws just where the outer one has.
    EXPECT_EQ(s.ref, 2 | 1 | 64);
    EXPECT_EQ(s.comp, static_cast<int>(StencilMaterial::Compare::Equal));
    EXPECT_EQ(s.readMask, 1);
    EXPECT_EQ(s.writeMask, 67);
    Stencil u = Of(*inner.UnmaskMaterial());
    EXPECT_EQ(u.ref, 1);
    EXPECT_EQ(u.readMask, 1);
    EXPECT_EQ(u.writeMask, 3);

    // The pixel goes from 0 to 129, then to 195 as the inner mask adds 2 and 64, then to 193 as
    // its unmask pass writes 1 through mask 3.
    int pixel = Draw(Draw(Draw(0, om), im), *inner.UnmaskMaterial());
    EXPECT_EQ(pixel, 128 | 64 | 1); // back to the outer depth, both layer bits kept
    // The top-level unmask clears every bit below its own layer.
    EXPECT_EQ(Draw(pixel, *outer.UnmaskMaterial()), 128);
    // Outside the outer mask the inner one draws nothing.
    EXPECT_EQ(Draw(0, im), 0);
}

TEST_F(UIMaskTest, MasksTooDeepForTheirLayerLeaveTheMaterialAlone) {
    std::vector<UIMask*> masks;
    RectTransform* parent = canvas;
    // Each mask is placed inside the one before it, so mask i has stencil depth i.
    for (int i = 0; i < 8; ++i) {
        masks.push_back(&MakeMask("m" + std::to_string(i), *parent, EMaskLayer::Layer0));
        parent = &masks.back()->GetGraphic()->GetRectTransform();
    }
    ASSERT_EQ(masks[6]->StencilDepth(), 6);
    // Own bit 64, the six outer bits 63 and layer bit 128 fill all eight stencil bits.
    EXPECT_EQ(Of(Modified(*masks[6])).ref, 64 | 63 | 128);
    // Depth 7 and, for the lower layers, any depth reaching the layer bit.
    struct Case {
        int index;
        EMaskLayer layer;
    };
    // In each row the depth bit is the layer bit itself: 1 << 7 is 128, 1 << 6 is 64 and 1 << 5 is
    // 32.
    for (Case c : {Case{7, EMaskLayer::Layer0}, Case{6, EMaskLayer::Layer1}, Case{5, EMaskLayer::Layer2}}) {
        UIMask& m = *masks[static_cast<size_t>(c.index)];
        m.MaskLayer = c.layer;
        Material& base = m.GetGraphic()->GetMaterial();
        EXPECT_EQ(&m.GetModifiedMaterial(base), &base) << c.index;
    }
    // Depth 4 is the last one that fits below Layer2, as its own bit 16 is still under 32.
    masks[4]->MaskLayer = EMaskLayer::Layer2;
    EXPECT_EQ(Of(Modified(*masks[4])).ref, 16 | 15 | 32);
}
