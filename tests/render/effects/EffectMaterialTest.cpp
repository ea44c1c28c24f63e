/*
 * Checks what effects do to materials: texture offsets that move over time, and the stencil and
 * sorting values given to a UI effect. The scroll parts run by PlayControl and the UVScroller move
 * a copy of the material, while UVAnimation moves the shared one and has to put it back. The
 * fixture keeps the shared material loaded, so the tests can compare it with what an effect draws
 * with.
 */
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "render/UIRendererOrder.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/PlayControl.h"
#include "render/effects/UIModelMask.h"
#include "render/effects/UVAnimation.h"
#include "render/effects/UVScroll.h"
#include "render/effects/UVScroller.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::EffectController;
using BrixFramework::EffectFactory;
using Offset = Engine::Material::Vector2;

constexpr const char* kScroll = "Effects/Scroll.prefab";
constexpr const char* kGlow = "Effects/Glow.prefab";
constexpr const char* kWave = "Effects/Wave.prefab";
// One frame of the test clock. Expected offsets are speed times frames times this step.
constexpr float kStep = 1.0f / 30.0f;

void ExpectOffset(Offset got, float x, float y) {
    EXPECT_NEAR(got[0], x, 1e-4);
    EXPECT_NEAR(got[1], y, 1e-4);
}

// A material whose shader has main and cutout textures and a stencil but no mask, and one with only a main
// texture: on a strip that scrolls, a strip whose scroll names a slot it does not have, and a UI effect.
class EffectMaterialTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // The shader leaves out _Mask although the strip below sets a maskSpeed, which shows that
        // a missing texture is skipped.
        WriteText(source / "Effects/Scroll.shader",
                  R"({"name": "Effects/Scroll", "properties": ["_MainTex", "_Cutout", "_Stencil"]})");
        // Without _Stencil here, a test can check that masking leaves such a material alone.
        WriteText(source / "Effects/Plain.shader",
                  R"({"name": "Effects/Plain", "properties": ["_MainTex"]})");
        WriteText(source / "Effects/Plain.mat", R"({"shader": "Effects/Plain"})");
        WriteText(source / kGlow, R"({"name": "Glow", "components": [
              {"type": "EffectController"},
              {"type": "MeshRenderer", "fields": {"sortingOrder": 3, "sharedMaterials": [{"asset": "Effects/Scroll.mat"}]}},
              {"type": "UIRendererOrder", "fields": {"order": 500}}],
            "children": [{"name": "Plain", "components": [
              {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Effects/Plain.mat"}]}}]}]})");
        WriteText(source / "Effects/Scroll.mat", R"({"shader": "Effects/Scroll"})");
        WriteText(source / kScroll, R"({"name": "Scroll", "components": [{"type": "EffectController"}],
            "children": [
              {"name": "Strip", "components": [
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Effects/Scroll.mat"}]}},
                {"type": "UVScroll", "fields": {"maintexSpeed": [1, 0], "maintexOffset": [0.5, 0],
                  "cutoutSpeed": [0, 2], "maskSpeed": [3, 3]}}]},
              {"name": "Far", "components": [
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Effects/Scroll.mat"}]}},
                {"type": "UVScroll", "fields": {"materialIndex": 3, "maintexSpeed": [1, 1]}}]}]})");
        WriteText(source / kWave, R"({"name": "Wave", "components": [{"type": "EffectController"}],
            "children": [{"name": "Strip", "components": [
              {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Effects/Scroll.mat"}]}},
              {"type": "UVAnimation", "fields": {"allowCurve": true,
                "curveX": {"times": [0, 1], "values": [0, 3]},
                "curveY": {"interpolation": "step", "times": [0, 0.05], "values": [1, 2]}}}]}]})");
    }

    void SetUp() override {
        // Registered before the base SetUp, because the content built there includes a
        // UIRendererOrder with its order field.
        Quern::UI::UIRendererOrder::RegisterFields();
        ServicesFixture::SetUp();
        // The loaders stay in members so that the assets are held for the whole test.
        plainLoader = Quern::LoaderFactory::LoadFile("Effects/Plain.shader", Quern::LoaderMode::Sync);
        shaderLoader = Quern::LoaderFactory::LoadFile("Effects/Scroll.shader", Quern::LoaderMode::Sync);
        ASSERT_TRUE(shaderLoader->IsSuccess());
        materialLoader = Quern::LoaderFactory::LoadFile("Effects/Scroll.mat", Quern::LoaderMode::Sync);
        ASSERT_TRUE(materialLoader->IsSuccess());
        EffectFactory::Init();
    }

    // The loaded asset itself, not a copy, so a change made through it is seen by every renderer
    // that shares it. Usable only between SetUp and TearDown, while the loader is held.
    Engine::Material& SharedMaterial() { return *dynamic_cast<Engine::Material*>(materialLoader->Asset()); }

    // An inactive object with a renderer on the shared material; the caller adds its component and
    // activates it.
    Engine::GameObject& NewStrip() {
        Engine::GameObject& go = Engine::GameObject::Create("Strip");
        go.SetActive(false);
        go.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&SharedMaterial());
        return go;
    }

    void TearDown() override {
        // Released in the reverse order of loading, the material before its shader, and all of
        // them before the services stop.
        materialLoader.reset();
        shaderLoader.reset();
        plainLoader.reset();
        ServicesFixture::TearDown();
    }

    std::shared_ptr<Quern::LoaderFile> plainLoader;
    std::shared_ptr<Quern::LoaderFile> shaderLoader;
    std::shared_ptr<Quern::LoaderFile> materialLoader;
};

TEST_F(EffectMaterialTest, PlayControlScrollsItsOwnMaterialCopyWhilePlaying) {
    EffectController* effect = EffectFactory::CreateEffectSync(kScroll);
    ASSERT_NE(effect, nullptr);
    PlayControl& control = *effect->playControl;
    ASSERT_EQ(control.childUVScrollList.size(), 2u);
    UVScroll& strip = *control.childUVScrollList[0];
    UVScroll& far = *control.childUVScrollList[1];
    ASSERT_TRUE(strip._mat);
    EXPECT_TRUE(strip.hasCutout);
    EXPECT_FALSE(strip.hasMask);
    // The part names slot 3 on a renderer with one material, so it ends up with nothing to scroll.
    EXPECT_FALSE(far._mat);

    effect->TurnOn();
    EXPECT_TRUE(strip.isPlaying);
    Frames(3);
    // Three frames at speed 1 are added to the start offset 0.5. The cutout moves at speed 2 from
    // 0, which gives 6 steps.
    ExpectOffset(strip._mat->MainTextureOffset(), 0.5f + 3 * kStep, 0);
    ExpectOffset(strip._mat->GetTextureOffset("_Cutout"), 0, 6 * kStep);
    EXPECT_FALSE(strip._mat->Properties().Has("_Mask"));
    // The asset has not moved, which proves that the scrolling went into a copy.
    ExpectOffset(SharedMaterial().MainTextureOffset(), 0, 0);

    // Stopping keeps the offsets reached; playing again starts from the start offsets.
    control.Stop();
    EXPECT_FALSE(strip.isPlaying);
    Frames(2);
    ExpectOffset(strip._mat->MainTextureOffset(), 0.5f + 3 * kStep, 0);
    control.Play();
    Frames(1);
    // One step on from 0.5 again, not from the 0.6 reached before the stop.
    ExpectOffset(strip._mat->MainTextureOffset(), 0.5f + kStep, 0);
}

TEST_F(EffectMaterialTest, UVAnimationMovesTheSharedMaterialAndGivesItBack) {
    // A start offset other than zero, so that giving it back can be told apart from a plain reset
    // to 0.
    SharedMaterial().SetMainTextureOffset({0.25f, 0});
    Engine::GameObject& go = NewStrip();
    auto& anim = go.AddComponent<UVAnimation>();
    anim.Direction = {1, -1};
    anim.Speed = 3;
    go.SetActive(true);
    Frames(2);
    // Speed 3 over two frames gives 6 steps, signed by the direction and added to the offset the
    // material had.
    ExpectOffset(SharedMaterial().MainTextureOffset(), 0.25f + 6 * kStep, -6 * kStep);

    go.SetActive(false);
    ExpectOffset(SharedMaterial().MainTextureOffset(), 0.25f, 0);

    // Curves replace the steady motion and restart with each enable.
    anim.allowCurve = true;
    for (Engine::ClipCurve* c : {&anim.curveX, &anim.curveY}) {
        c->property = Engine::ClipCurve::Property::Float;
        c->times = {0, 1};
    }
    anim.curveX.values = {0, 3};
    anim.curveY.values = {1, 1};
    go.SetActive(true);
    Frames(3);
    // After 0.1 s the x curve has risen to 0.3, which is 9 steps. A curve sets the offset itself,
    // so the original 0.25 is not added.
    ExpectOffset(SharedMaterial().MainTextureOffset(), 9 * kStep, 1);
    // Destroying has to restore the offset as disabling does, or every other user of the material
    // would keep the shift.
    Engine::Object::Destroy(&go);
    Frames(1);
    ExpectOffset(SharedMaterial().MainTextureOffset(), 0.25f, 0);
}

TEST_F(EffectMaterialTest, UVAnimationCurvesComeFromThePackedTemplate) {
    EffectController* effect = EffectFactory::CreateEffectSync(kWave);
    ASSERT_NE(effect, nullptr);
    auto* anim = effect->GetGameObject().GetComponentInChildren<UVAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->curveY.interpolation, Engine::ClipCurve::Interpolation::Step);
    // No TurnOn is needed here: the animation runs as soon as its object is active.
    Frames(3);
    ASSERT_NE(anim->mat.Get(), nullptr);
    // At 0.1 s the x curve stands at 0.3, and the y curve is past its step at 0.05 s, so it holds
    // 2.
    ExpectOffset(anim->mat.Get()->MainTextureOffset(), 9 * kStep, 2);
}

TEST_F(EffectMaterialTest, UVScrollerRunsOnRealTimeAndRestartsWhenDisabled) {
    Engine::GameObject& go = NewStrip();
    auto& scroller = go.AddComponent<UVScroller>();
    scroller.speedX = 1;
    scroller.speedY2 = 2;
    scroller.speedX3 = 5;
    // With speed 1 this preset time acts as a start offset of 0.5.
    scroller.timeWentX = 0.5f;
    go.SetActive(true);
    Engine::Material* copy = scroller.m.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &SharedMaterial());

    // Without notNeedPause a time scale of 0 does not hold it.
    Engine::Time::SetTimeScale(0);
    Frames(3);
    ExpectOffset(copy->MainTextureOffset(), 0.5f + 3 * kStep, 0);
    ExpectOffset(copy->GetTextureOffset("_Cutout"), 0, 6 * kStep);
    EXPECT_TRUE(scroller.hasCutout);
    EXPECT_FALSE(scroller.hasMask);
    // With this flag set the scroller does obey the time scale, so two more frames at scale 0 add
    // nothing.
    scroller.notNeedPause = true;
    Frames(2);
    ExpectOffset(copy->MainTextureOffset(), 0.5f + 3 * kStep, 0);
    // The flag stays on, so time has to run again for the steps below to move anything.
    Engine::Time::SetTimeScale(1);

    go.SetActive(false);
    // Disabling returns the counters to the values they had when enabled: 0.5 for the preset one
    // and 0 for the other.
    EXPECT_FLOAT_EQ(scroller.timeWentX, 0.5f);
    EXPECT_FLOAT_EQ(scroller.timeWentY2, 0);
    go.SetActive(true);
    Frames(1);
    ExpectOffset(copy->MainTextureOffset(), 0.5f + kStep, 0);

    // A slot the renderer lacks leaves the scroller without a material.
    Engine::GameObject& other = NewStrip();
    auto& missing = other.AddComponent<UVScroller>();
    missing.targetMaterialSlot = 2;
    missing.speedX = 1;
    other.SetActive(true);
    Frames(1);
    EXPECT_FALSE(missing.m);
    ExpectOffset(SharedMaterial().MainTextureOffset(), 0, 0);
}

TEST_F(EffectMaterialTest, UIPlayerMasksTheEffectAndHandsItsBaseOrder) {
    Engine::GameObject& holder = Engine::GameObject::Create("Window");
    // Inactive until the options are set, so the player is first enabled with all of them in
    // place.
    holder.SetActive(false);
    auto& player = holder.AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    player.IsSync = true;
    player.PlayOnEnable = false;
    player.NeedUIModelMask = true;
    player.EffectBaseOrder = 20;
    holder.SetActive(true);

    player.PlayNamedEffect(kGlow);
    EffectController* glow = player.Current();
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(glow->uiModelMaskComp);
    EXPECT_TRUE(glow->uiModelMaskComp->IsEnabled());
    auto* root = glow->GetGameObject().GetComponent<Engine::Renderer>();
    auto* plain = glow->GetTransform().Find("Plain")->GetGameObject().GetComponent<Engine::Renderer>();
    // Kept so that the same material can be read again after the mask has been taken off.
    Engine::Material* stencil = root->GetMaterial();
    // The reference value and both masks are 128, so a single bit of the stencil takes part.
    EXPECT_FLOAT_EQ(stencil->GetFloat("_Stencil"), 128);
    EXPECT_FLOAT_EQ(stencil->GetFloat("_StencilComp"), 3);
    EXPECT_FLOAT_EQ(stencil->GetFloat("_StencilReadMask"), 128);
    EXPECT_FLOAT_EQ(stencil->GetFloat("_StencilWriteMask"), 128);
    // The shader of this part has no stencil property, so the mask must not add one.
    EXPECT_FALSE(plain->GetMaterial()->Properties().Has("_Stencil"));
    // Default order 500 plus the base order, on the default sorting layer.
    EXPECT_EQ(root->sortingOrder, 520);
    EXPECT_EQ(root->sortingLayerName, "Default");
    // A new base order reaches the playing effect at once.
    player.SetEffectBaseOrder(35);
    EXPECT_EQ(player.EffectBaseOrder, 35);
    // The default order is used again, 500 + 35 = 535. Adding to the last result would have given
    // 555.
    EXPECT_EQ(root->sortingOrder, 535);

    // The end step takes the mask off: comparison always, masks 255.
    player.StopEffect();
    EXPECT_FALSE(glow->uiModelMaskComp->IsEnabled());
    EXPECT_FLOAT_EQ(stencil->GetFloat("_Stencil"), 255);
    EXPECT_FLOAT_EQ(stencil->GetFloat("_StencilComp"), 8);
    EXPECT_FLOAT_EQ(stencil->GetFloat("_StencilReadMask"), 255);

    // A mask the template carries itself is neither remembered nor switched.
    EffectController* bare = EffectFactory::CreateEffectSync(kScroll);
    ASSERT_NE(bare, nullptr);
    auto& own = bare->GetGameObject().AddComponent<Quern::UI::UIModelMask>();
    // Switched off beforehand, so that it would show if AddUIModelMask turned it on.
    own.SetEnabled(false);
    bare->AddUIModelMask();
    EXPECT_FALSE(bare->uiModelMaskComp);
    EXPECT_FALSE(own.IsEnabled());
}

} // namespace
