/*
 * Checks how the window controller changes pictures, sliders, effects and sounds on the controls
 * of a window opened from packed content. Atlas and texture changes are checked at once, with
 * loader reference counts showing who holds what. Server pictures and routines need frames, so
 * those tests run Settle or SettledFrame before looking. Much of it concerns lifetime: a loader
 * given back once, a reply that arrives after its image was hidden or destroyed, a routine whose
 * control has gone.
 */
#include "ControlsFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Slider.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderTexture.h"
#include "render/effects/RateEffectPlayer.h"
#include "ui/IUIBridge.h"
#include "ui/SpriteState.h"
#include "ui/UIAniAudioSet.h"

#include <gtest/gtest.h>

namespace {

using Quern::LoaderFactory;
using Quern::LoaderMode;
using Quern::UI::UIController;

class ControlImagesTest : public ControlsFixture {
protected:
    static std::string SpriteName(const Engine::Image& img) {
        const Engine::Sprite* s = img.GetSprite();
        return s != nullptr ? s->Name() : "-";
    }
    // Frames until the picture requests have had time to finish: each arrives the frame after its reply.
    static void Settle() {
        for (int i = 0; i < 6; ++i) {
            SettledFrame();
        }
    }
};

TEST_F(ControlImagesTest, EachImageHoldsOneLoaderReleasedBeforeItsNextLoad) {
    UIController& c = Open();
    auto& icon = *c.GetControl<Engine::Image>("Icon");
    auto& copy = *c.GetControl<Engine::Image>("Copy");
    auto& banner = *c.GetControl<Engine::RawImage>("Banner");
    // The test takes loaders of its own to read the shared counts. The controller calls below name
    // the same assets without "UI/GUIRes/" and ".png".
    auto hero = LoaderFactory::LoadAtlas("UI/GUIRes/Icons/Hero.png", LoaderMode::Sync);
    auto map = LoaderFactory::LoadAtlas("UI/GUIRes/Icons/Map.png", LoaderMode::Sync);
    auto pic = LoaderFactory::LoadTexture("UI/GUIRes/Pics/Banner.png", LoaderMode::Sync);
    // Starting counts are recorded, not assumed, so each check measures only what the controller
    // adds or gives back.
    const int heroRefs = hero->RefCount, mapRefs = map->RefCount, picRefs = pic->RefCount;

    c.SetImageSprite(&icon, "Icons/Hero", "face", false);
    EXPECT_EQ(SpriteName(icon), "face");
    EXPECT_EQ(hero->RefCount, heroRefs + 1);
    // The same image again: the first atlas is let go, the second one held.
    c.SetImageSprite(&icon, "Icons/Map", "pin", false);
    EXPECT_EQ(SpriteName(icon), "pin");
    EXPECT_EQ(hero->RefCount, heroRefs);
    EXPECT_EQ(map->RefCount, mapRefs + 1);
    // A sprite the atlas does not have leaves the image as it was; its loader is still held.
    c.SetImageSprite(&copy, "Icons/Hero", "nothing", false);
    EXPECT_EQ(SpriteName(copy), "-");
    EXPECT_EQ(hero->RefCount, heroRefs + 1);
    // Copying takes the sprite and leaves the loader alone: the copy shows "pin" from the Map
    // atlas but still holds Hero from its own last load.
    c.CopyImageSprite(&copy, &icon);
    EXPECT_EQ(SpriteName(copy), "pin");
    EXPECT_EQ(hero->RefCount, heroRefs + 1);

    c.SetRawImageTexture(&banner, "Pics/Banner", false);
    EXPECT_EQ(banner.GetTexture(), pic->ResultAs<Engine::Texture2D>());
    EXPECT_EQ(pic->RefCount, picRefs + 1);
    // Loading from the sources instead of bundles: nothing is loaded, the old loader is still let go.
    Engine::PlayerPrefs::SetInt(LuaEngine::GameConst::LoadOriginalPrefab, 1);
    c.SetRawImageTexture(&banner, "Pics/Banner", false);
    // The preference is global, so it is put back at once; later loads would otherwise skip the
    // bundles too.
    Engine::PlayerPrefs::SetInt(LuaEngine::GameConst::LoadOriginalPrefab, 0);
    EXPECT_EQ(pic->RefCount, picRefs);
    EXPECT_EQ(banner.GetTexture(), pic->ResultAs<Engine::Texture2D>());

    // Clean-up releases each held loader once.
    c.clear();
    EXPECT_EQ(map->RefCount, mapRefs);
    EXPECT_EQ(hero->RefCount, heroRefs);
    // A second clean-up must find nothing left; releasing a loader twice would push the count
    // below its start.
    c.clear();
    EXPECT_EQ(map->RefCount, mapRefs);
    for (const auto& l : {std::shared_ptr<Quern::LoaderBase>(hero), std::shared_ptr<Quern::LoaderBase>(map),
                          std::shared_ptr<Quern::LoaderBase>(pic)}) {
        LoaderFactory::ReleaseLoader(l, true);
    }
}

TEST_F(ControlImagesTest, ServerPicturesShowOnlyWhenTheyDecodeOnAnActiveImage) {
    UIController& c = Open();
    auto& icon = *c.GetControl<Engine::Image>("Icon");
    auto& copy = *c.GetControl<Engine::Image>("Copy");
    auto& plain = *c.GetControl<Engine::RawImage>("Plain");
    c.SetImageSprite(&copy, "Icons/Hero", "back", false);

    c.SetImageSpriteFromServer(&icon, ServerUrl("/png/face/5/3"));
    c.SetRawImageFromServer(&plain, ServerUrl("/png/plain/6/2"));
    Settle();
    ASSERT_NE(icon.GetSprite(), nullptr);
    // The address ends in width and height, so 5 by 3 must come back as the sprite's rect. The
    // reference is not used past the icon's next picture, which replaces this sprite.
    const Engine::Sprite& shown = *icon.GetSprite();
    ASSERT_NE(shown.texture.Get(), nullptr);
    EXPECT_EQ(shown.texture->Width(), 5);
    EXPECT_EQ((std::array<float, 4>{shown.rect}), (std::array<float, 4>{0, 0, 5, 3}));
    EXPECT_EQ((std::array<float, 2>{shown.pivot}), (std::array<float, 2>{0, 0}));
    ASSERT_NE(plain.GetTexture(), nullptr);
    EXPECT_EQ(plain.GetTexture()->Width(), 6);
    // A copy of a downloaded picture outlives the image's next picture.
    auto& fill = *c.GetControl<Engine::Image>("Fill");
    c.CopyImageSprite(&fill, &icon);
    c.SetImageSpriteFromServer(&icon, ServerUrl("/png/second/2/2"));
    Settle();
    ASSERT_NE(icon.GetSprite(), nullptr);
    // Index 2 of the rect is the width: the icon now shows the picture 2 wide, while the copy
    // keeps the one 5 wide.
    EXPECT_EQ(icon.GetSprite()->rect[2], 2);
    ASSERT_NE(fill.GetSprite(), nullptr);
    EXPECT_EQ(fill.GetSprite()->rect[2], 5);

    // A failed request, bytes that are no picture, or an image hidden or gone by then change nothing.
    const Engine::Sprite* before = copy.GetSprite();
    Engine::Texture* plainBefore = plain.GetTexture();
    for (const char* path : {"/status/404", "/bytes/64"}) {
        c.SetImageSpriteFromServer(&copy, ServerUrl(path));
        c.SetRawImageFromServer(&plain, ServerUrl(path));
        Settle();
        EXPECT_EQ(copy.GetSprite(), before) << path;
        EXPECT_EQ(plain.GetTexture(), plainBefore) << path;
    }
    c.SetImageSpriteFromServer(&copy, ServerUrl("/png/hidden/4/4"));
    c.SetRawImageFromServer(&plain, ServerUrl("/png/hidden/4/4"));
    // Hidden before any frame runs, so both replies reach an inactive window. The second Settle,
    // after showing it again, proves that the pictures were dropped and not kept back until the
    // images became active.
    c.GetGameObject().SetActive(false);
    Settle();
    c.GetGameObject().SetActive(true);
    Settle();
    EXPECT_EQ(copy.GetSprite(), before);
    EXPECT_EQ(plain.GetTexture(), plainBefore);
    c.SetImageSpriteFromServer(&icon, ServerUrl("/png/gone/4/4"));
    // The request is still open here, so its reply finds no image and must end without touching
    // one. icon must not be used from here on.
    Engine::Object::DestroyImmediate(&icon.GetGameObject());
    Settle();
    // Not held in the image loaders: clean-up releases only the atlas.
    c.clear();
}

TEST_F(ControlImagesTest, UvRectsAndTheSharedMaterialVector) {
    UIController& c = Open();
    auto& banner = *c.GetControl<Engine::RawImage>("Banner");
    auto& strip = *c.GetControl<Engine::RawImage>("Strip");
    auto& plain = *c.GetControl<Engine::RawImage>("Plain");
    EXPECT_EQ(c.CachedUVScaleOffset, (Engine::Vector4{1, 1, 0, 0}));
    c.SetRawImageUVRect(&banner, 0.25f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(banner.UvRect(), (Engine::Rect{0.25f, 0.5f, 0.5f, 0.25f}));
    // Without an image the rect is still remembered in CachedRect.
    c.SetRawImageUVRect(nullptr, 0, 0, 2, 2);
    EXPECT_EQ(c.CachedRect, (Engine::Rect{0, 0, 2, 2}));

    // Both images draw with the template's one material: the last vector shows on both.
    c.SetRawImageUVScaleOffset(&banner, 2, 2, 0.5f, 0);
    c.SetRawImageUVScaleOffset(&strip, 3, 1, 0, 0.25f);
    EXPECT_EQ(banner.AssignedMaterial(), strip.AssignedMaterial());
    // banner was given 2, 2, 0.5, 0 but reads back the later 3, 1, 0, 0.25 of strip, since a write
    // for one image changes the shared material.
    EXPECT_EQ(banner.GetMaterial().GetVector("_UVScaleOffset"), (Engine::Vector4{3, 1, 0, 0.25f}));
    // Without a material of its own, or without an image, only the cached vector changes.
    c.SetRawImageUVScaleOffset(&plain, 5, 5, 5, 5);
    c.SetRawImageUVScaleOffset(nullptr, 6, 6, 6, 6);
    EXPECT_EQ(c.CachedUVScaleOffset, (Engine::Vector4{6, 6, 6, 6}));
    // Zeros are what the unset property reads as, so the 5s reached only the cache. strip keeps 3,
    // 1, 0, 0.25 although the cache already holds the 6s.
    EXPECT_EQ(plain.GetMaterial().GetVector("_UVScaleOffset"), (Engine::Vector4{0, 0, 0, 0}));
    EXPECT_EQ(strip.GetMaterial().GetVector("_UVScaleOffset"), (Engine::Vector4{3, 1, 0, 0.25f}));
}

TEST_F(ControlImagesTest, SpriteRecordShowsTheWholeLoadedTexture) {
    UIController& c = Open();
    auto& icon = *c.GetControl<Engine::Image>("Icon");
    Quern::UI::SpriteState state("UI/GUIRes/Pics/Banner.png", &icon);
    EXPECT_EQ(state.SpriteAsset, nullptr);
    state.OnLoadFinish(); // nothing loaded yet
    EXPECT_EQ(icon.GetSprite(), nullptr);
    state.LoaderSprite = LoaderFactory::LoadTexture(state.Path, LoaderMode::Sync);
    state.OnLoadFinish();
    ASSERT_NE(state.SpriteAsset, nullptr);
    // The image shows the very sprite the record holds, and its rect spans the full 64 by 32
    // texture.
    EXPECT_EQ(icon.GetSprite(), state.SpriteAsset.get());
    EXPECT_EQ((std::array<float, 4>{state.SpriteAsset->rect}), (std::array<float, 4>{0, 0, 64, 32}));
    EXPECT_EQ((std::array<float, 2>{state.SpriteAsset->pivot}), (std::array<float, 2>{0, 0}));
    LoaderFactory::ReleaseLoader(state.LoaderSprite, true);
}

TEST_F(ControlImagesTest, BridgeSpriteRoutineLoadsFromTheUIFolderThenFinishesTheRecord) {
    UIController& c = Open();
    auto& icon = *c.GetControl<Engine::Image>("Icon");
    auto& copy = *c.GetControl<Engine::Image>("Copy");
    struct Row {
        const char* path;
        Engine::Image* image;
        bool shown;
    };
    // These paths leave out "UI/" and ".png", unlike the record built by hand above. The missing
    // picture gets a different image, because Icon already shows a sprite after the first row.
    for (const Row& row :
         {Row{"GUIRes/Pics/Banner", &icon, true}, Row{"GUIRes/Pics/Missing", &copy, false}}) {
        SCOPED_TRACE(row.path);
        auto state = std::make_shared<Quern::UI::SpriteState>(row.path, row.image);
        const Engine::RoutineHandle load = c.StartRoutine(Quern::UI::UIModule::UiBridge->LoadUISprite(state));
        // The routine runs up to its first wait as soon as it is started, so the loader is there
        // before any frame.
        ASSERT_NE(state->LoaderSprite, nullptr);
        // The limit of ten frames makes a routine that does not end fail the check below instead
        // of hanging the run.
        for (int i = 0; i < 10 && !load.IsDone(); ++i) {
            SettledFrame();
        }
        EXPECT_TRUE(load.IsDone());
        EXPECT_EQ(row.image->GetSprite() != nullptr, row.shown);
        // This holds in both rows: for the missing picture the image and the record both have no
        // sprite.
        EXPECT_EQ(row.image->GetSprite(), state->SpriteAsset.get());
        LoaderFactory::ReleaseLoader(state->LoaderSprite, true);
    }
}

TEST_F(ControlImagesTest, RoutinesOfDestroyedControlsEndWithoutWritingOrCalling) {
    UIController& c = Open();
    auto& fill = *c.GetControl<Engine::Image>("Fill");
    auto& bar = *c.GetControl<Engine::Slider>("Bar");
    Run("called = false; function Done() called = true end");
    c.SetImageRadialRate(&fill, 0, 1, 0.5f, *lua->State().GetFunction("Done"));
    c.SetSliderValue(&bar, 1);
    c.SetSliderValue(&bar, 1, 0.5f);
    Engine::Object::DestroyImmediate(&fill.GetGameObject());
    Engine::Object::DestroyImmediate(&bar.GetGameObject());
    // Eight fixed steps of 0.125 s give leftover routines one second in which to write to the
    // destroyed controls or call Done.
    for (int i = 0; i < 8; ++i) {
        SettledFrame();
    }
    EXPECT_EQ(*Run("return tostring(called)")[0].AsString(), "false");
    // The window goes too: the routines on the resource module outlive it safely.
    c.SetImageRadialRate(c.GetControl<Engine::Image>("Icon"), 0, 1, 0.5f, {});
    // c belongs to the destroyed window and is not used after this; the frames below only have to
    // run through.
    Engine::Object::DestroyImmediate(&c.GetGameObject());
    for (int i = 0; i < 8; ++i) {
        SettledFrame();
    }
}

TEST_F(ControlImagesTest, ClipSoundsPlayByIndexInsideTheList) {
    UIController& c = Open();
    auto& sounds = *c.GetControl<Quern::UI::UIAniAudioSet>("Badge");
    // Four frames are half a second. A sound still playing from the opening would make
    // PlayingSound return its name where the loop expects an empty string.
    for (int i = 0; i < 4; ++i) {
        SettledFrame(); // past the open sound
    }
    // The list holds one sound, so -1 and 1 lie just outside it on either side and must play
    // nothing.
    for (int index : {-1, 1}) {
        sounds.playAnimationAudio(index);
        EXPECT_EQ(PlayingSound(), "") << index;
    }
    sounds.playAnimationAudio(0);
    EXPECT_EQ(PlayingSound(), "Audios/SFX/UI/pop.wav");
}

TEST_F(ControlImagesTest, RateEffectsByPathOrTheFirstBelowTheWindow) {
    using BrixFramework::EffectSystem::RateEffectPlayer;
    UIController& c = Open();
    auto& gauge = *c.GetControl<RateEffectPlayer>("Gauge");
    c.SetRateEffectValue("Gauge", 1, 0, "_Fill");
    EXPECT_FLOAT_EQ(gauge.nowRate, 1); // the rate of a full fill
    EXPECT_EQ(gauge.mateRateName, "_Fill");
    // One path leads nowhere and the other to a control without the effect. Both calls are ignored
    // and do not fall back to the gauge, which keeps "_Fill".
    c.SetRateEffectValue("Missing", 0, 0, "_Other");
    c.SetRateEffectValue("Icon", 0, 0, "_Other");
    EXPECT_EQ(gauge.mateRateName, "_Fill");
    c.SetRateEffectValueWithoutUri(0.5f, 0, "_Half");
    EXPECT_FLOAT_EQ(gauge.nowRate, 0.5f);
    EXPECT_EQ(gauge.mateRateName, "_Half");
}

} // namespace
