/*
 * Runs the rain prefab through its curves and reads the results from the renderer's material and
 * an audio source. Time counts from the first frame after enabling, so checks follow fixed frame
 * counts, and the shared material must stay untouched.
 */
#include "world/Weather/RainController.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::Weather::RainController;

class RainControllerTest : public WorldFixture {};

TEST_F(RainControllerTest, ThePackedCurvesDriveTheOwnMaterialAndTheSound) {
    Engine::GameObject* go = CloneTemplate("Effects/Weather/RainDrops.prefab");
    ASSERT_NE(go, nullptr);
    auto* rain = go->GetComponent<RainController>();
    ASSERT_NE(rain, nullptr);
    ASSERT_TRUE(rain->rainCurve && rain->thunderCurve);
    auto* renderer = go->GetComponent<Engine::MeshRenderer>();
    Engine::Material* shared = renderer->SharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(rain->lightingColor, (Engine::Color{1, 0.5f, 0.25f, 1}));
    auto& thunder = go->AddComponent<Engine::AudioSource>(); // taken on the first frame

    Frames(31); // about 1 s after the first frame
    Engine::Material* own = rain->weatherMaterial.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared) << "the renderer's own copy";
    // A write to the shared material would change every renderer that uses it.
    EXPECT_FLOAT_EQ(shared->GetFloat("_RainIntensity"), 0);
    const float r = own->GetFloat("_RainIntensity");
    EXPECT_NEAR(r, 0.25f, 0.02f);
    // The volume is twice the intensity, so about 0.5 at this point.
    EXPECT_FLOAT_EQ(thunder.Volume(), 2 * r);
    Frames(5);
    // The lighting colour times 0.5, alpha included.
    EXPECT_EQ(own->GetColor("_ThunderLighting"), (Engine::Color{0.5f, 0.25f, 0.125f, 0.5f})) << "from 1 s";
    Frames(60);
    EXPECT_FLOAT_EQ(own->GetFloat("_RainIntensity"), 0.5f) << "held after the last key";

    // Enabling again starts the curves over.
    rain->SetEnabled(false);
    rain->SetEnabled(true);
    Frames(1);
    // One frame after the restart, the intensity is back near zero instead of the held 0.5.
    EXPECT_LT(own->GetFloat("_RainIntensity"), 0.02f);
    EXPECT_EQ(own->GetColor("_ThunderLighting"), (Engine::Color{0, 0, 0, 0}));
}

} // namespace
