#include "ui/AbilityImageHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "support/DragAndProgressFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Engine::Image;

class AbilityImageHelperTest : public DragAndProgressFixture {
protected:
    void SetUp() override {
        DragAndProgressFixture::SetUp();
        ctrl = &Clone("Widgets");
        radar = ctrl->GetControl<AbilityImageHelper>("Radar");
        ASSERT_NE(radar, nullptr);
        image = radar->image.Get();
        ASSERT_NE(image, nullptr);
        Frames(1);
    }
    void TearDown() override {
        AbilityImageHelper::DEFAULT_ABILITY_COUNT = 5;
        DragAndProgressFixture::TearDown();
    }

    // A fresh helper on a 100 × 100 image under the window.
    AbilityImageHelper& NewHelper() {
        Engine::GameObject& go = Engine::GameObject::Create("Extra");
        go.GetTransform().SetParent(&ctrl->GetTransform(), false);
        Engine::RectTransform::Of(go).SetSizeDelta({100, 100});
        go.AddComponent<Image>();
        return go.AddComponent<AbilityImageHelper>();
    }

    static float Distance(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    Quern::UI::UIController* ctrl = nullptr;
    AbilityImageHelper* radar = nullptr;
    Image* image = nullptr;
};

TEST_F(AbilityImageHelperTest, FiveValuesMakeAStarAroundTheRectangleCentre) {
    EXPECT_EQ(ctrl->GetControl(28, "Radar"), radar);
    const auto& verts = image->Mesh().Vertices();
    ASSERT_EQ(verts.size(), 6u);
    EXPECT_EQ(image->Mesh().Indices(), (std::vector<int>{1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 0, 5, 5, 0, 1}));

    // 200 × 100 with the pivot at the bottom-left: the centre lies at (100, 50) from the pivot. The
    // sprite's UVs (0.5, 0) to (1, 0.5) map onto the rectangle.
    const Engine::Vector3 centre{100, 50, 0};
    EXPECT_FLOAT_EQ(verts[0].position.x, centre.x);
    EXPECT_FLOAT_EQ(verts[0].position.y, centre.y);
    EXPECT_FLOAT_EQ(verts[0].uv0.x, 0.75f);
    EXPECT_FLOAT_EQ(verts[0].uv0.y, 0.25f);
    EXPECT_FLOAT_EQ(radar->uvScaleX, 0.0025f);
    EXPECT_FLOAT_EQ(radar->uvScaleY, 0.005f);
    // The first spoke points up; every spoke of value 1 ends on a circle of half the width.
    EXPECT_NEAR(verts[1].position.x, 100, 1e-4);
    EXPECT_NEAR(verts[1].position.y, 150, 1e-4);
    EXPECT_NEAR(verts[1].uv0.y, 0.75f, 1e-6);
    EXPECT_LT(verts[2].position.x, centre.x); // counter-clockwise
    for (size_t i = 1; i < verts.size(); ++i) {
        EXPECT_NEAR(Distance(verts[i].position, centre), 100, 1e-3) << i;
        EXPECT_EQ(verts[i].color, image->Colour());
    }
    EXPECT_EQ(image->Colour(), (Engine::Color{1, 0, 0, 1}));
}

TEST_F(AbilityImageHelperTest, ScriptSettersKeepTheArraySize) {
    Run(R"(
      radar = ctrl:GetControl(28, 'Radar')
      radar:SetAbilities({0.5, 0.5, 0.5, 0.5})
      radar:SetAbility(5, 0.1)
      radar:SetAbility(-1, 0.1)
      radar:SetAbility(0, 0.5))");
    EXPECT_EQ(radar->Abilities, (std::vector<float>{0.5f, 1, 1, 1, 1}));
    Frames(1);
    EXPECT_NEAR(image->Mesh().Vertices()[1].position.y, 100, 1e-4);

    Run("radar:SetAbilities5(0.1, 0.2, 0.3, 0.4, 0.5)");
    EXPECT_EQ(radar->Abilities, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    // A smaller default applies to helpers made from now on; a longer array is cut to it.
    Run("AbilityImageHelper.SetDefaultAbilityCount(3)");
    AbilityImageHelper& three = NewHelper();
    EXPECT_EQ(three.Abilities.size(), 3u);
    SetGlobal("three", &three);
    Run("three:SetAbilities({1, 1, 1, 1}) radar:SetAbilities({0, 0, 0})");
    EXPECT_EQ(three.Abilities, (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(radar->Abilities, (std::vector<float>{0, 0, 0, 0.4f, 0.5f}));
    // A larger default never writes past an older helper's array.
    Run("AbilityImageHelper.SetDefaultAbilityCount(6) three:SetAbilities({2, 2, 2, 2, 2, 2}) "
        "three:SetAbilities5(3, 3, 3, 3, 3)");
    EXPECT_EQ(three.Abilities, (std::vector<float>{3, 3, 3}));
    Frames(1);
    const auto& mesh = three.image->Mesh();
    EXPECT_EQ(mesh.CurrentVertCount(), 4);
    EXPECT_EQ(mesh.CurrentIndexCount(), 9);
}

TEST_F(AbilityImageHelperTest, MeshIsLeftAloneWithoutEnoughValuesOrArea) {
    AbilityImageHelper::DEFAULT_ABILITY_COUNT = 2;
    AbilityImageHelper& two = NewHelper();
    Frames(1);
    EXPECT_EQ(two.image->Mesh().CurrentVertCount(), 4); // the image's own quad

    // An empty rectangle would divide by zero.
    Engine::RectTransform::Of(radar->GetGameObject()).SetSizeDelta({0, 100});
    Frames(1);
    EXPECT_EQ(image->Mesh().CurrentVertCount(), 4);

    // A disabled helper leaves the image's own mesh; enabled again, it rebuilds the star.
    Engine::RectTransform::Of(radar->GetGameObject()).SetSizeDelta({200, 100});
    radar->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(image->Mesh().CurrentVertCount(), 4);
    radar->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(image->Mesh().CurrentVertCount(), 6);
}

} // namespace
