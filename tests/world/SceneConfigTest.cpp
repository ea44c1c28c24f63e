#include "world/SceneConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using BrixFramework::SceneCharLighting;
using BrixFramework::SceneConfig;
using Engine::RenderSettings;

class SceneConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        main = &Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    }
    Engine::Scene* main = nullptr;
};

TEST_F(SceneConfigTest, CharacterLightingSetsTheMainLightAndTheTrilightAmbient) {
    Engine::GameObject& sun = Engine::GameObject::Create("Sun");
    auto& light = sun.AddComponent<Engine::Light>();
    auto& config = Engine::GameObject::Create("SceneConfig").AddComponent<SceneConfig>();
    config.ApplyCharLighting();
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Skybox) << "nothing without lighting";
    config.charLighting = std::make_shared<SceneCharLighting>();
    config.charLighting->mainLightPath = "/Sun";
    config.charLighting->mainLightIntensity = 0.6f;
    config.ApplyCharLighting();
    EXPECT_FLOAT_EQ(light.intensity, 0.6f);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Trilight);
    EXPECT_EQ(RenderSettings::ambientSkyColor, (Engine::Color{0.905f, 0.956f, 1, 1}));
    EXPECT_EQ(RenderSettings::ambientGroundColor, (Engine::Color{0.447f, 0.447f, 0.447f, 1}));
    config.charLighting->mainLightPath = "/Missing";
    config.charLighting->ambientEquatorColor = {0.1f, 0.2f, 0.3f, 1};
    config.ApplyCharLighting();
    EXPECT_EQ(RenderSettings::ambientEquatorColor, (Engine::Color{0.1f, 0.2f, 0.3f, 1})) << "still applied";
}

TEST_F(SceneConfigTest, AHookedConfigurationAppliesOnceItsSceneBecomesActive) {
    auto& config = Engine::GameObject::Create("SceneConfig").AddComponent<SceneConfig>();
    config.charLighting = std::make_shared<SceneCharLighting>();
    Engine::Scene& other = Engine::SceneManager::CreateScene("Other");
    Engine::SceneManager::SetActiveScene(other);
    config.HookSceneChanged();
    config.HookSceneChanged(); // once
    Engine::SceneManager::SetActiveScene(other);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Skybox) << "not its scene";
    Engine::SceneManager::SetActiveScene(*main);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Trilight);
    RenderSettings::ambientMode = Engine::AmbientMode::Flat;
    Engine::SceneManager::SetActiveScene(other);
    Engine::SceneManager::SetActiveScene(*main);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Flat) << "unhooked after applying";
}

} // namespace
