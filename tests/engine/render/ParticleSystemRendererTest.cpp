#include "engine/render/ParticleSystemRenderer.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/GpuFixture.h"

namespace {

using Engine::Vector3;

// Drawn on the device: a camera 4 in front of the origin, looking along +Z with a 60 degree view, over a
// black background. At that distance a unit spans 32 / tan(30 deg) / 4 = 13.9 pixels.
class ParticleSystemRendererTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        MakeCamera({0, 0, -4}).fieldOfView = 60;
    }
    // A material without a shader of its own draws with the built-in particle program.
    static std::shared_ptr<Engine::Material> Tinted(Engine::Color color) {
        auto m = std::make_shared<Engine::Material>(nullptr);
        m->SetMainColor(color);
        m->SetRenderQueue(3000);
        return m;
    }
};

TEST_F(ParticleSystemRendererTest, AParticleQuadHasTheMaterialsColourWhereItIs) {
    Engine::GameObject& go = Engine::GameObject::Create("Sparks");
    auto& ps = go.AddComponent<Engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.startSpeedMultiplier = 0;
    ps.main.startLifetimeMultiplier = 10;
    ps.main.startSizeMultiplier = 1;
    ps.main.startColor = Engine::Color{1, 1, 1, 1};
    ps.shape.enabled = false;
    auto material = Tinted({1, 0, 0, 1});
    go.AddComponent<Engine::ParticleSystemRenderer>().SetSharedMaterial(material.get());
    ps.Emit(1);
    Frames(1);
    // A unit quad round the centre: 7 pixels each way.
    ExpectColor(ScreenAt(32, 32), {255, 0, 0, 255}, "the quad's middle");
    ExpectColor(ScreenAt(27, 37), {255, 0, 0, 255}, "inside its corner");
    ExpectColor(ScreenAt(32, 44), {0, 0, 0, 255}, "above it");
    ExpectColor(ScreenAt(20, 32), {0, 0, 0, 255}, "left of it");

    // The start colour tints it; half alpha blends it over the background.
    ps.Clear();
    ps.main.startColor = Engine::Color{1, 1, 1, 0.5f};
    ps.Emit(1);
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {128, 0, 0, 255}, "half over black");
}

TEST_F(ParticleSystemRendererTest, ALineCoversThePixelsBetweenItsPoints) {
    Engine::GameObject& go = Engine::GameObject::Create("Beam");
    auto& line = go.AddComponent<Engine::LineRenderer>();
    auto material = Tinted({0, 1, 0, 1});
    line.SetSharedMaterial(material.get());
    line.SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line.startWidth = line.endWidth = 0.3f;
    Frames(1);
    // From x = -1 to 1: pixels 18 to 46 of row 32, 2 pixels either side of it.
    for (int x : {20, 26, 32, 38, 44}) {
        ExpectColor(ScreenAt(x, 32), {0, 255, 0, 255}, "on the line at " + std::to_string(x));
    }
    ExpectColor(ScreenAt(32, 30), {0, 255, 0, 255}, "within its width");
    ExpectColor(ScreenAt(32, 38), {0, 0, 0, 255}, "above it");
    ExpectColor(ScreenAt(12, 32), {0, 0, 0, 255}, "past its first point");
    ExpectColor(ScreenAt(52, 32), {0, 0, 0, 255}, "past its last point");
}

} // namespace
