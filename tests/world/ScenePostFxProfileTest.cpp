/*
 * Drives the static image-effect facade against a staged camera and checks which profile the
 * behaviour holds afterwards. The facade finds the scene's configuration by itself, so the tests
 * only create one and fill its list.
 */
#include "engine/core/GameObject.h"
#include "render/postfx/ImageEffectManager.h"
#include "render/postfx/PostFxFixture.h"
#include "support/ServicesFixture.h"
#include "world/SceneConfig.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace PostProcessing;
using LuaFacade::ImageEffectManager;

// The image-effect facade on the stage, reading the post-processing profiles of the scene's configuration.
class ScenePostFxProfileTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        stage.emplace();
    }
    void TearDown() override {
        // The stage goes first, while the services set up before it still exist.
        stage.reset();
        ServicesFixture::TearDown();
    }
    PostProcessingBehaviour& B() { return *stage->pp; }
    PostProcessingProfile& Profile() { return *B().profile; }

    std::optional<PostFxStage> stage;
};

TEST_F(ScenePostFxProfileTest, TheFacadeAppliesTheSceneConfigsProfilesByName) {
    EXPECT_FALSE(ImageEffectManager::applyScenePostFxProfile("Dusk"));
    EXPECT_FALSE(Profile().vignette.enabled());
    auto& config = Engine::GameObject::Create("SceneConfig").AddComponent<BrixFramework::SceneConfig>();
    // A configuration with an empty list fails just like no configuration.
    EXPECT_FALSE(ImageEffectManager::applyScenePostFxProfile("Dusk"));
    const BrixFramework::PostFxProfile dusk{"Dusk", std::make_shared<PostProcessingProfile>()};
    const BrixFramework::PostFxProfile later{"Dusk", std::make_shared<PostProcessingProfile>()};
    // The lower-case entry comes first to prove that case matters, and the duplicate comes last to
    // prove that the first exact match wins.
    config.PostFxProfiles = {{"dusk", std::make_shared<PostProcessingProfile>()}, dusk, later};
    EXPECT_TRUE(ImageEffectManager::applyScenePostFxProfile("Dusk"));
    EXPECT_EQ(B().profile, dusk.profile);
    EXPECT_FALSE(ImageEffectManager::applyScenePostFxProfile("Dawn"));
    // An unknown name does not keep the previous profile: the behaviour falls back to another one
    // that is not null.
    EXPECT_NE(B().profile, dusk.profile);
    EXPECT_NE(B().profile, nullptr);

    ImageEffectManager::clearAllImageEffect();
    EXPECT_FALSE(B().IsEnabled());
    ImageEffectManager::SetForceDisabled(true);
    EXPECT_TRUE(B().ForceDisabled());
}

} // namespace
