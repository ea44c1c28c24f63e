/*
 * Checks how an image's vertices are pulled into a trapezoid and how a group hands its settings to
 * the trapezoids below it. Each vertex gets a horizontal scale from its height within a reference
 * rectangle, blended between the bottom and top scales, and its own height is stretched from the
 * bottom edge. The first test feeds vertices straight into the mesh modifier. The second lets a
 * group supply the reference and the scales, advances frames, and reads the rebuilt image mesh.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/VertexHelper.h"
#include "engine/ui/widgets/Image.h"
#include "support/EngineFixture.h"
#include "ui/UITrapezoid.h"
#include "ui/UITrapezoidGroup.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Quern::UI::UITrapezoid;
using Quern::UI::UITrapezoidGroup;

// A 100 x 50 image centred on its pivot: its rectangle runs from (-50, -25) to (50, 25).
class TrapezoidTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    }

    static Engine::GameObject& Rect(const char* name, Engine::Transform* parent, float w, float h) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        auto& rect = Engine::RectTransform::Of(go);
        if (parent != nullptr) {
            go.GetTransform().SetParent(parent, false);
        }
        rect.SetSizeDelta({w, h});
        return go;
    }

    // Runs the modifier on bare points and returns the new positions. The z of 7 is a marker: the
    // expected values show that it must pass through unchanged.
    static std::vector<Engine::Vector3> Modified(UITrapezoid& t, const std::vector<Engine::Vector2>& points) {
        Engine::VertexHelper vh;
        for (const auto& p : points) {
            vh.AddVert({p.x, p.y, 7}, Engine::Color::White(), {0.5f, 0.5f});
        }
        t.ModifyMesh(vh);
        std::vector<Engine::Vector3> out;
        for (const auto& v : vh.Vertices()) {
            out.push_back(v.position);
        }
        return out;
    }
};

TEST_F(TrapezoidTest, VerticesAgainstHandComputedValues) {
    Engine::GameObject& go = Rect("Image", nullptr, 100, 50);
    auto& t = go.AddComponent<UITrapezoid>();
    t.ViewRT = go.GetComponent<Engine::RectTransform>();
    struct Case {
        const char* what;
        float top, bottom, height;
        std::vector<Engine::Vector2> in;
        std::vector<Engine::Vector3> out;
    };
    // With top 0.5 and bottom 1, a vertex at y 0 is half way up and scales by 0.75, so x 40
    // becomes 30. Above the rectangle the top scale holds: x 40 at y 35 becomes 20. With top -1
    // the blend at y 0 is already 0, so x is 0 there; limiting the top to 0 before blending would
    // give 20. A doubled height maps y 0 to -25 + 25 * 2 = 25.
    const Case cases[] = {
        {"all 1", 1, 1, 1, {{30, 10}, {-50, -25}}, {{30, 10, 7}, {-50, -25, 7}}},
        {"top half", 0.5f, 1, 1, {{50, 25}, {-50, -25}, {40, 0}}, {{25, 25, 7}, {-50, -25, 7}, {30, 0, 7}}},
        {"clamped above and below", 0.5f, 1, 1, {{40, 35}, {40, -35}}, {{20, 35, 7}, {40, -35, 7}}},
        {"negative scale is 0",
         -1,
         1,
         1,
         {{40, 25}, {40, 0}, {40, -25}},
         {{0, 25, 7}, {0, 0, 7}, {40, -25, 7}}},
        {"height doubled from the bottom",
         1,
         1,
         2,
         {{10, 25}, {10, -25}, {10, 0}},
         {{10, 75, 7}, {10, -25, 7}, {10, 25, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.TopScale = c.top;
        t.BottomScale = c.bottom;
        t.HeightScale = c.height;
        const auto got = Modified(t, c.in);
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.out[i].x) << i;
            EXPECT_FLOAT_EQ(got[i].y, c.out[i].y) << i;
            EXPECT_FLOAT_EQ(got[i].z, c.out[i].z) << i;
        }
    }
    t.ViewRT = nullptr;
    EXPECT_EQ(Modified(t, {{40, 25}})[0], (Engine::Vector3{40, 25, 7})) << "no reference, no change";
}

TEST_F(TrapezoidTest, AGroupPushesChangesOnlyAndItsOwnRectIsTheReference) {
    Engine::GameObject& root = Rect("Group", nullptr, 200, 100);
    // Kept inactive while it is put together, so that the group is enabled with its child in place
    // and its scale already set.
    root.SetActive(false);
    Engine::GameObject& child = Rect("Image", &root.GetTransform(), 100, 50);
    child.GetTransform().SetLocalPosition({0, 25, 0});
    auto& image = child.AddComponent<Engine::Image>();
    auto& t = child.AddComponent<UITrapezoid>();
    t.TopScale = 0.3f;
    auto& group = root.AddComponent<UITrapezoidGroup>();
    group.TopScale = 0.5f;
    root.SetActive(true);
    EXPECT_EQ(t.ViewRT.Get(), root.GetComponent<Engine::RectTransform>());
    EXPECT_FLOAT_EQ(t.TopScale, 0.3f) << "enabling does not push the values";

    Frames(1);
    EXPECT_FLOAT_EQ(t.TopScale, 0.3f);
    // The group compares with the values it last saw, so its initial 0.5 was never pushed and this
    // later change is.
    group.TopScale = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(t.TopScale, 0.25f);
    // The group's rectangle, carried into the child: top edge at y 25, bottom edge at -75 in child space.
    image.Rebuild();
    const auto& v = image.Mesh().Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Finds the left vertex at an exact height. Exact comparison works because the height scale is
    // 1 and leaves y as it was. The fallback of 0 matches neither expected value, so a missing
    // vertex fails the test.
    auto leftAt = [&](float y) {
        for (const auto& vert : v) {
            if (vert.position.y == y && vert.position.x < 0) {
                return vert.position.x;
            }
        }
        return 0.0f;
    };
    // The image's left edge is at x -50, so the top gives -50 * 0.25 = -12.5. Its bottom edge is
    // 50 below the top of the group's 100 high rectangle, where the blend of 0.25 and 1 is 0.625,
    // giving -31.25.
    EXPECT_FLOAT_EQ(leftAt(25), -12.5f) << "top-left on the group's top edge: scale 0.25";
    EXPECT_FLOAT_EQ(leftAt(-25), -31.25f) << "bottom-left half way down the group: scale 0.625";

    // A change while the rectangle is smaller than 1 x 1 is seen and lost.
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta({0.5f, 100});
    group.BottomScale = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(t.BottomScale, 1);
    root.GetComponent<Engine::RectTransform>()->SetSizeDelta({200, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(t.BottomScale, 1) << "not applied later";

    // Disabling the group also disables its trapezoids and takes back the reference it gave them.
    group.SetEnabled(false);
    EXPECT_FALSE(t.IsEnabled());
    EXPECT_EQ(t.ViewRT.Get(), nullptr);
}

} // namespace
