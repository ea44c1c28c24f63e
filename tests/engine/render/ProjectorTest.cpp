#include "engine/render/Projector.h"

#include "LitSceneFixture.h"

using namespace Engine;

namespace {

// Under a white ambient light the ground reads back white; a projector straight down (orthographic, 1 unit
// each side of its axis) casts a half-transparent black over what it covers.
class ProjectorTest : public LitSceneFixture {
protected:
    void SetUp() override {
        LitSceneFixture::SetUp();
        RenderSettings::ambientSkyColor = Color::White();
        shade = Lit({0, 0, 0, 0.5f});
        GameObject& go = GameObject::Create("Blob");
        go.GetTransform().SetPosition({0, 5, 0});
        go.GetTransform().SetEulerAngles({90, 0, 0});
        projector = &go.AddComponent<Projector>();
        projector->orthographic = true;
        projector->orthographicSize = 1;
        projector->farClipPlane = 10;
        projector->material = shade.get();
    }
    std::shared_ptr<Material> shade;
    Projector* projector = nullptr;
};

TEST_F(ProjectorTest, DarkensWhatItCoversExceptIgnoredLayers) {
    // A cube on layer 8 under the projector; its top shows at the centre, 3 pixels each way.
    MeshRenderer& box = Place("Box", cube, white, {0, 0.6f, 0});
    box.localBounds = cube->bounds;
    box.GetGameObject().SetLayer(8);
    const struct {
        const char* name;
        int ignoreLayers;
        bool enabled;
        int box;
        int ground;
    } cases[] = {
        {"covers both", 0, true, 128, 128},
        {"ignores the box's layer", 1 << 8, true, 255, 128},
        {"ignores the ground's layer too", (1 << 8) | 1, true, 255, 255},
        {"disabled", 0, false, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        projector->ignoreLayers = c.ignoreLayers;
        projector->SetEnabled(c.enabled);
        Frames(1);
        ExpectColor(ScreenAt(32, 32), {c.box, c.box, c.box, 255}, "the box's top");
        ExpectColor(ScreenAt(32 + 5, 32), {c.ground, c.ground, c.ground, 255}, "ground under the projector");
        // 1.8 units out: past the projector's side.
        ExpectColor(ScreenAt(32 + 10, 32), {255, 255, 255, 255}, "ground beside it");
    }
}

TEST_F(ProjectorTest, TextureAndFrustumShapeTheProjection) {
    // Left half opaque black, right half clear: only the left half of the square darkens.
    auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->SetPixel(1, 0, {1, 1, 1, 0});
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    shade->SetMainTexture(texture.get());
    shade->SetMainColor({0, 0, 0, 1});
    Frames(1);
    ExpectColor(ScreenAt(32 - 3, 32), {0, 0, 0, 255}, "left half");
    ExpectColor(ScreenAt(32 + 3, 32), {255, 255, 255, 255}, "right half");
    // Its far clip plane short of the ground: nothing reached.
    projector->farClipPlane = 4;
    Frames(1);
    ExpectColor(ScreenAt(32 - 3, 32), {255, 255, 255, 255}, "beyond the far plane");
}

} // namespace
