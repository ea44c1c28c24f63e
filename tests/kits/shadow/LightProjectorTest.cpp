#include "kits/shadow/LightProjector.h"

#include "engine/render/LitSceneFixture.h"
#include "kits/shadow/MeshShadowReceiver.h"

using namespace Engine;

namespace {

// The kit as the player-shadow template holds it: a projector and a mesh receiver under one root, the
// receiver's mesh transform on the scene's ground, the projector's target a cube floating 0.5 above it, a
// sun 60 degrees high shining towards +z (the cube's shadow falls on z = -0.2 .. 1.4). The ground is white
// under a white ambient light.
class LightProjectorTest : public LitSceneFixture {
protected:
    void SetUp() override {
        LitSceneFixture::SetUp();
        RenderSettings::ambientSkyColor = Color::White();
        MeshRenderer& player = Place("Player", cube, white, {0, 1.1f, 0});
        player.localBounds = cube->bounds;
        Light& sun = AddLight(LightType::Directional, {0, 5, 0}, {60, 0, 0});
        GameObject& root = GameObject::Create("FastShadow");
        GameObject& p = GameObject::Create("Projector");
        p.GetTransform().SetParent(&root.GetTransform());
        projector = &p.AddComponent<Kits::LightProjector>();
        projector->target = &player.GetTransform();
        projector->directionalLight = &sun;
        projector->nearClipPlane = 0.1f;
        projector->farClipPlane = 3;
        GameObject& m = GameObject::Create("Mesh");
        m.GetTransform().SetParent(&root.GetTransform());
        receiver = &m.AddComponent<Kits::MeshShadowReceiver>();
        receiver->meshTransform = &ground->GetTransform();
    }
    Kits::LightProjector* projector = nullptr;
    Kits::MeshShadowReceiver* receiver = nullptr;
};

TEST_F(LightProjectorTest, TargetShadowDarkensTheReceiverMeshesOnly) {
    const struct {
        const char* name;
        float strength;
        int ignoreLayers;
        bool receiverEnabled;
        int shadowed;
    } cases[] = {
        {"full strength", 1, 0, true, 0},
        {"half strength", 0.5f, 0, true, 128},
        {"ground's layer ignored", 1, 1, true, 255},
        {"no receiver", 1, 0, false, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        projector->directionalLight->shadowStrength = c.strength;
        projector->ignoreLayers = c.ignoreLayers;
        receiver->SetEnabled(c.receiverEnabled);
        Frames(1);
        ExpectColor(ScreenAt(32, 37), {c.shadowed, c.shadowed, c.shadowed, 255}, "ground in the shadow");
        ExpectColor(ScreenAt(32, 20), {255, 255, 255, 255}, "ground before the cube");
        ExpectColor(ScreenAt(32, 32), {255, 255, 255, 255}, "the target itself");
    }
}

TEST_F(LightProjectorTest, ShadowFollowsTheTargetAndNeedsALight) {
    projector->target->SetPosition({2, 1.1f, 0});
    Frames(1);
    ExpectColor(ScreenAt(32, 37), {255, 255, 255, 255}, "where the target was");
    ExpectColor(ScreenAt(32 + 11, 37), {0, 0, 0, 255}, "under the moved target");
    projector->directionalLight = nullptr;
    Frames(1);
    ExpectColor(ScreenAt(32 + 11, 37), {255, 255, 255, 255}, "no light, no shadow");
}

} // namespace
