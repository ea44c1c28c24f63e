/*
 * Builds camera-facing strips from a fixed list of points and from a moving object's path, then
 * compares the resulting vertices, widths and colours with numbers worked out by hand. Each test
 * sets up one object, lets frames run so the strip is drawn, and reads it back through the render
 * log or the drawn geometry. Where only settings change, it calls BuildGeometry directly and no
 * frame passes. The expected trail ages rest on frames of 1/30 s.
 */
#include "engine/render/LineRenderer.h"

#include "RenderFixture.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderLog.h"
#include "engine/render/TrailRenderer.h"

namespace {

using Engine::Vector3;

// A camera at the origin looking along +Z.
class LineRendererTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = &MakeCamera("Main");
        material = std::make_shared<Engine::Material>(nullptr);
        // A material without a shader reports a queue of -1, so the queue has to be set by hand.
        material->SetRenderQueue(3000);
    }
    Engine::Camera* camera = nullptr;
    // Renderers are handed the raw pointer, so the fixture keeps the owning reference for the
    // whole test.
    std::shared_ptr<Engine::Material> material;
};

TEST_F(LineRendererTest, AStripFacesTheCameraWithWidthAndColourAlongTheLine) {
    Engine::GameObject& go = Engine::GameObject::Create("Beam");
    go.GetTransform().SetPosition({1, 0, 0});
    auto& line = go.AddComponent<Engine::LineRenderer>();
    line.SetSharedMaterial(material.get());
    line.SetPositions({{-2, 0, 10}, {0, 0, 10}, {2, 0, 10}});
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    Frames(1);
    const auto renders = Engine::RenderLog::RendersOf("Main", Engine::Time::FrameCount());
    ASSERT_EQ(renders.size(), 1u);
    ASSERT_EQ(renders[0]->draws.size(), 1u);
    // Two vertices a point (3 x 2) and two triangles for each of the 2 segments.
    EXPECT_EQ(renders[0]->draws[0].vertices, 6);
    EXPECT_EQ(renders[0]->draws[0].triangles, 4);

    const Engine::RenderGeometry& g = *line.DrawnGeometry();
    // Across the line and the view: along Y, half the width each side; the middle point halfway.
    ExpectNear(g.vertices[0].position, {-2, 0.1f, 10});
    ExpectNear(g.vertices[1].position, {-2, -0.1f, 10});
    ExpectNear(g.vertices[2].position, {0, 0.2f, 10});
    ExpectNear(g.vertices[5].position, {2, -0.3f, 10});
    EXPECT_EQ(g.vertices[0].color, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(g.vertices[5].color, (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

    // In its object's space the points move with it.
    line.useWorldSpace = false;
    // Rebuilds the geometry that g already refers to, so the checks below read new values through
    // the old reference.
    line.BuildGeometry(*camera);
    ExpectNear(g.vertices[0].position, {-1, 0.1f, 10});
    // A curve and a gradient take over from the ends.
    Engine::ClipCurve thin;
    thin.property = Engine::ClipCurve::Property::Float;
    thin.times = {0, 1};
    thin.values = {1, 1};
    line.widthCurve.SetCurve(thin);
    line.widthMultiplier = 0.5f;
    line.colorGradient.SetGradient({{0}, {Engine::Color{0, 1, 0, 1}}});
    line.BuildGeometry(*camera);
    // x is 2 plus the object's 1; the width is 1 x 0.5, so half of it is 0.25.
    ExpectNear(g.vertices[5].position, {3, -0.25f, 10});
    EXPECT_EQ(g.vertices[5].color, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(LineRendererTest, ATrailKeepsTheObjectsPathForItsTime) {
    Engine::GameObject& go = Engine::GameObject::Create("Comet");
    go.GetTransform().SetPosition({0, 0, 10});
    auto& trail = go.AddComponent<Engine::TrailRenderer>();
    trail.SetSharedMaterial(material.get());
    trail.time = 0.55f;
    trail.minVertexDistance = 0.15f;
    trail.startWidth = 0.4f;
    trail.endWidth = 0;
    for (int i = 0; i < 30; ++i) {
        go.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 10});
        Frames(1);
    }
    // Every second position is kept (0.2 apart), for 0.55 s: those of the last 16 frames.
    EXPECT_EQ(trail.PositionCount(), 8);
    const auto points = trail.TrailPositions();
    ASSERT_GE(points.size(), 2u);
    // The newest point comes first. It is where the object stands now (i = 29), ahead of the last
    // kept step at i = 28.
    ExpectNear(points.front(), {2.9f, 0, 10});
    const Engine::RenderGeometry& g = *trail.DrawnGeometry();
    ASSERT_EQ(g.vertices.size(), points.size() * 2);
    // Widest at the object, nothing at the tail.
    EXPECT_NEAR(g.vertices[1].position.y - g.vertices[0].position.y, 0.4f, 1e-4f);
    EXPECT_NEAR(g.vertices.back().position.y - g.vertices[g.vertices.size() - 2].position.y, 0, 1e-4f);

    // 16 frames make the step of i = 28 17 frames old, 0.567 s, which is past the 0.55 s limit.
    Frames(16);
    EXPECT_LE(trail.PositionCount(), 1);
    EXPECT_TRUE(trail.BuildGeometry(*camera)->vertices.empty()) << "a still object's trail fades out";
    go.GetTransform().SetPosition({5, 0, 10});
    Frames(1);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
    // Points that ran out by age are not counted, just the explicit call.
    EXPECT_EQ(trail.ClearCount(), 1);

    trail.autodestruct = true;
    Frames(1);
    // 20 frames are 0.67 s, longer than the trail's time, so it has run out before due
    // destructions are processed.
    Frames(20);
    Engine::ObjectLifetime::ProcessDue();
    EXPECT_EQ(Engine::GameObject::Find("Comet"), nullptr) << "an autodestructing trail takes its object";
}

} // namespace
