/*
 * Checks that effects with a part drawn by the distortion shader hold a shared count in
 * post-processing while they are enabled. Effects with and without such a part are built, then
 * deactivated, destroyed and reactivated, and the count is compared after each change.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "render/effects/EffectController.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using BrixFramework::EffectController;
using PostProcessing::PostProcessingBehaviour;

class EffectDistortionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        shader = std::make_shared<Engine::Shader>();
        // The shader is bare apart from this name, so the name is all that can mark a part as
        // distorting.
        shader->SetName("BrixShader/Effect/PostProcessDistortion");
        material = std::make_shared<Engine::Material>(shader.get());
    }
    // An effect root with one part; the part draws with the distortion shader when asked.
    EffectController& Effect(bool distorts) {
        Engine::GameObject& root = Engine::GameObject::Create("Effect");
        // The root stays inactive while it is put together, so the part and its material are in
        // place before the controller is first enabled.
        root.SetActive(false);
        Engine::GameObject& part = Engine::GameObject::Create("Part");
        part.GetTransform().SetParent(&root.GetTransform());
        auto& r = part.AddComponent<Engine::MeshRenderer>();
        if (distorts) {
            r.SetSharedMaterial(material.get());
        }
        auto& effect = root.AddComponent<EffectController>();
        root.SetActive(true);
        return effect;
    }
    // Declared before the material, which is built from a raw pointer to it: members are destroyed
    // in reverse order, so the material goes first.
    std::shared_ptr<Engine::Shader> shader;
    std::shared_ptr<Engine::Material> material;
};

TEST_F(EffectDistortionTest, EffectsWithDistortionPartsHoldTheStacksCountWhileEnabled) {
    EffectController& plain = Effect(false);
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 0);
    EffectController& a = Effect(true);
    EffectController& b = Effect(true);
    EXPECT_TRUE(a.HasDistortionEffect);
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 2);
    EXPECT_TRUE(PostProcessingBehaviour::DistortionEnabled());
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(false); // no second release
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 1);
    // Destroying an enabled effect has to release its hold just as disabling does, or distortion
    // would stay on.
    Engine::Object::DestroyImmediate(&b.GetGameObject());
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 0);
    EXPECT_FALSE(PostProcessingBehaviour::DistortionEnabled());
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 1);
    // This effect took no hold, so disabling it must not release the one that a has.
    plain.GetGameObject().SetActive(false);
    EXPECT_EQ(PostProcessingBehaviour::DistortionRefCount(), 1);
}

} // namespace
