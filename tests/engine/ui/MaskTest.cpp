/*
 * Covers how masks and meshes affect what the UI draws and what a pointer can hit. Nested Mask
 * components give their graphics stencil materials, which are cached and counted by use; Mask and
 * RectMask2D also cut off raycasts outside their rectangle. The remaining tests force canvas
 * updates and inspect the vertices an Image builds, including mesh modifiers and filled shapes.
 */
#include "engine/ui/canvas/Mask.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/IMeshModifier.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/StencilMaterial.h"
#include "engine/ui/canvas/UIDrawList.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes each vertex's index into its second UV channel.
class IndexToUv1 : public Behaviour, public IMeshModifier {
public:
    std::string_view TypeName() const override { return "IndexToUv1"; }
    void ModifyMesh(VertexHelper& vh) override {
        for (int i = 0; i < vh.CurrentVertCount(); ++i) {
            // This is a copy, so the change has no effect on the mesh until SetUIVertex writes it
            // back.
            UIVertex v = vh.PopulateUIVertex(i);
            v.uv1 = {static_cast<float>(i), 0};
            vh.SetUIVertex(v, i);
        }
    }
};

class MaskTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // HitsAt goes through EventSystem::Current(), so one must exist. No input module is added
        // because the tests only query raycasts and send no input.
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        canvas = &MakeRect("canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
    }
    Image& MakeImage(std::string_view name, RectTransform& parent, Vector2 size) {
        RectTransform& rt = MakeRect(name, &parent);
        rt.SetSizeDelta(size);
        return rt.GetGameObject().AddComponent<Image>();
    }
    std::vector<std::string> HitsAt(Vector2 p) {
        std::vector<std::string> out;
        for (auto& r : EventSystem::Current()->RaycastAll(p)) {
            out.push_back(r.gameObject->Name());
        }
        return out;
    }
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(MaskTest, MaskedGraphicsShareCountedStencilMaterials) {
    Image& outer = MakeImage("outer", *canvas, {400, 400});
    auto& outerMask = outer.GetGameObject().AddComponent<Mask>();
    Image& a = MakeImage("a", outer.GetRectTransform(), {50, 50});
    Image& b = MakeImage("b", outer.GetRectTransform(), {50, 50});
    Image& inner = MakeImage("inner", outer.GetRectTransform(), {100, 100});
    // The hidden mask still has to write its stencil value for its children; only its colour
    // output is turned off.
    inner.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    Image& deep = MakeImage("deep", inner.GetRectTransform(), {10, 10});

    Material& outerMat = outer.MaterialForRendering();
    EXPECT_EQ(outerMat.GetInt("_Stencil"), 1);
    // The outermost mask has no enclosing mask to test against, so it writes its bit wherever it
    // draws.
    EXPECT_EQ(outerMat.GetInt("_StencilComp"), static_cast<int>(StencilMaterial::Compare::Always));
    Material& aMat = a.MaterialForRendering();
    EXPECT_EQ(&aMat, &b.MaterialForRendering()); // one shared variant
    // The uses belong to a and b. The inner image is under the same mask but is a mask itself and
    // needs a different variant.
    EXPECT_EQ(StencilMaterial::UseCount(aMat), 2);
    EXPECT_EQ(aMat.GetInt("_Stencil"), 1);
    EXPECT_EQ(aMat.GetInt("_StencilOp"), static_cast<int>(StencilMaterial::Op::Keep));
    Material& innerMat = inner.MaterialForRendering();
    // The value combines the outer mask's bit 1 with the inner mask's own bit 2. The read mask of
    // 1 makes the test look at the outer bit alone, so the inner mask draws only inside the outer
    // one.
    EXPECT_EQ(innerMat.GetInt("_Stencil"), 3);
    EXPECT_EQ(innerMat.GetInt("_StencilReadMask"), 1);
    EXPECT_EQ(innerMat.GetInt("_ColorMask"), 0); // mask graphic hidden
    // A graphic below both masks must match both bits: 1 + 2 = 3.
    EXPECT_EQ(deep.MaterialForRendering().GetInt("_Stencil"), 3);
    // Rebuilding the draw list asks again without taking more uses.
    UIDrawList::Build(nullptr);
    UIDrawList::Build(nullptr);
    EXPECT_EQ(StencilMaterial::UseCount(aMat), 2);

    int before = StencilMaterial::CacheSize();
    outerMask.SetEnabled(false);
    EXPECT_EQ(&a.MaterialForRendering(), &Graphic::DefaultGraphicMaterial());
    // Only a has asked again and given up its use; b keeps its own until its call below. Reading
    // aMat relies on that remaining use, so this check must come before b's call.
    EXPECT_EQ(StencilMaterial::UseCount(aMat), 1);
    EXPECT_EQ(&b.MaterialForRendering(), &Graphic::DefaultGraphicMaterial());
    EXPECT_LT(StencilMaterial::CacheSize(), before);
    EXPECT_EQ(inner.MaterialForRendering().GetInt("_Stencil"), 1); // now the outermost mask
}

TEST_F(MaskTest, PointersOutsideAMaskMissWhatItHides) {
    for (bool stencil : {true, false}) {
        Image& view = MakeImage(stencil ? "view" : "clip", *canvas, {100, 100});
        // Not a target itself, so only the cell can appear among the hits.
        view.raycastTarget = false;
        if (stencil) {
            view.GetGameObject().AddComponent<Mask>();
        } else {
            view.GetGameObject().AddComponent<RectMask2D>();
        }
        Image& cell = MakeImage("cell", view.GetRectTransform(), {300, 50}); // sticks out both sides
        // The view spans 910 to 1010 and the cell 810 to 1110 around the centre at 960. The point
        // 1000 is in both; 1080 is still in the cell but outside the view, so only masking can
        // hide it.
        EXPECT_EQ(HitsAt({960 + 40, 540}), (std::vector<std::string>{"cell"}));
        EXPECT_TRUE(HitsAt({960 + 120, 540}).empty());
        // Both rounds build at the same place, so the first view and its cell have to go before
        // the second round, or the old cell could be hit as well.
        Object::DestroyImmediate(&view.GetGameObject());
        (void)cell;
    }
}

TEST_F(MaskTest, MeshModifiersRewriteTheBuiltMesh) {
    Image& image = MakeImage("image", *canvas, {40, 20});
    image.GetGameObject().AddComponent<IndexToUv1>();
    Canvas::ForceUpdateCanvases();
    const VertexHelper& mesh = image.Mesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    EXPECT_EQ(mesh.CurrentIndexCount(), 6);
    EXPECT_EQ(mesh.PopulateUIVertex(3).uv1, (Vector2{3, 0}));
    // Vertex 2 is the top-right corner, half of 40 × 20 away from the centred pivot.
    EXPECT_EQ(mesh.PopulateUIVertex(2).position, (Vector3{20, 10, 0}));
    int rebuilds = image.RebuildCount();
    Canvas::ForceUpdateCanvases(); // nothing dirty: nothing rebuilt
    EXPECT_EQ(image.RebuildCount(), rebuilds);
    image.SetFillAmount(2); // clamped to 1: unchanged, not dirty
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    // A quarter of the width 40 is 10, so the right edge moves to -20 + 10 = -10 while the height
    // stays whole.
    EXPECT_EQ(image.Mesh().PopulateUIVertex(2).position, (Vector3{-10, 10, 0}));
    VertexHelper vh;
    vh.AddVert({}, Color::White(), {});
    // Only vertex 0 exists, so indices 1 and 2 must be refused.
    EXPECT_THROW(vh.AddTriangle(0, 1, 2), std::out_of_range);
}

TEST_F(MaskTest, RadialFillsSweepTheRectangle) {
    Image& image = MakeImage("radial", *canvas, {100, 100});
    image.SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        // Its meaning depends on the method: for Radial360 the cases use 0 as bottom, 1 as right
        // and 2 as top, while for Radial90 and Radial180 0 is the bottom-left corner and the
        // bottom edge.
        int origin;
        bool clockwise;
        float amount;
        float area;     // of the 100 × 100 rectangle
        Vector2 edgeAt; // where the sweep ends
    };
    using F = Image::FillMethod;
    const Case cases[] = {
        {F::Radial360, 2, true, 0.25f, 2500, {50, 0}},   // from the top, a quarter turn clockwise
        {F::Radial360, 0, false, 0.5f, 5000, {0, 50}},   // from the bottom, half a turn the other way
        {F::Radial360, 1, true, 1, 10000, {50, 0}},      // a full turn
        {F::Radial360, 2, true, 0.125f, 1250, {50, 50}}, // to the corner
        {F::Radial90, 0, false, 0.5f, 5000, {50, 50}},   // about the bottom-left corner
        {F::Radial180, 0, true, 0.5f, 5000, {0, 50}},    // about the bottom edge's middle
    };
    for (const auto& c : cases) {
        image.SetFillMethod(c.method);
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        // The origin and direction are assigned directly above, so the mesh is marked dirty by
        // hand to have it rebuilt with them.
        image.SetVerticesDirty();
        Canvas::ForceUpdateCanvases();
        const VertexHelper& mesh = image.Mesh();
        float area = 0;
        const auto& idx = mesh.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vector3 a = mesh.PopulateUIVertex(idx[i]).position,
                    b = mesh.PopulateUIVertex(idx[i + 1]).position,
                    d = mesh.PopulateUIVertex(idx[i + 2]).position;
            // Half the cross product of two sides is the triangle's area; the absolute value makes
            // the winding irrelevant. An eighth turn from the top, for example, covers the
            // triangle (0, 0), (0, 50), (50, 50), which is 1250.
            area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        }
        EXPECT_NEAR(area, c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
        // Relies on the mesh ending with the vertex where the sweep stops, so a change in the
        // order of vertices would fail here even if the area is right.
        Vector3 last = mesh.PopulateUIVertex(mesh.CurrentVertCount() - 1).position;
        EXPECT_VEC2_NEAR(Vector2(last), c.edgeAt.x, c.edgeAt.y);
    }
}
