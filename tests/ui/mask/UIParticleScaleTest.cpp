/*
 * Checks that a screen narrower than 16:9 shrinks an effect's particle systems, and that this
 * happens once. The root is kept inactive until the child and the component are in place, because
 * the first activation applies the factor.
 */
#include "ui/UIParticleScale.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "support/UIFixture.h"

using namespace Engine;
using Quern::UI::UIParticleScale;

namespace {

class UIParticleScaleTest : public UIFixture {};

TEST_F(UIParticleScaleTest, NarrowScreensShrinkTheCollectedScaleOnce) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factor is the aspect ratio over 1920 / 1080, at most 1: 1440 x 1080 gives 0.75, while
    // 2400 x 1080 would give 1.25 and stays at 1.
    for (Case c : {Case{1440, 1080, 0.75f}, Case{1920, 1080, 1.0f}, Case{2400, 1080, 1.0f}}) {
        Screen::SetResolution(c.width, c.height);
        GameObject& root = GameObject::Create("effect");
        root.SetActive(false);
        GameObject& sparks = GameObject::Create("sparks");
        sparks.GetTransform().SetParent(&root.GetTransform(), false);
        sparks.GetTransform().SetLocalScale({2, 4, 1});
        sparks.AddComponent<ParticleSystem>();
        sparks.SetActive(false); // inactive ones are collected too
        auto& scale = root.AddComponent<UIParticleScale>();
        root.SetActive(true);
        ASSERT_EQ(scale.scaleDatas.size(), 1u);
        EXPECT_VEC3_NEAR(sparks.GetTransform().LocalScale(), 2 * c.factor, 4 * c.factor, c.factor);

        // Only the first enable applies.
        sparks.GetTransform().SetLocalScale({1, 1, 1});
        // At 1440 x 1080 a second application would turn the scale of 1 into 0.75.
        root.SetActive(false);
        root.SetActive(true);
        EXPECT_VEC3_NEAR(sparks.GetTransform().LocalScale(), 1, 1, 1);
        Object::DestroyImmediate(&root);
    }
}

} // namespace
