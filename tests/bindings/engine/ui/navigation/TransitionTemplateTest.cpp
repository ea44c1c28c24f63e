/*
 * Packs a menu template written as JSON, loads it back and checks that button transitions,
 * sprites, tints, triggers and navigation survive the trip. SetUp registers the UI fields and
 * prepares a source folder; the test then runs the packer, creates the resource module and loads
 * the prefab, in that order, since each step uses the result of the one before. The loaded object
 * and its clone go through the same checks, which shows that references inside the tree point into
 * their own copy.
 */
#include "engine/assets/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/loaders/LoaderObject.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Quern::LoaderFactory;
using Quern::LoaderMode;

// A menu with two buttons: the first tiled, swapping sprites of an atlas, with partial tints, its own
// pressed trigger and an explicit move to the second.
constexpr const char* kMenu = R"({
  "name": "Menu", "layer": 5,
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
                 {"type": "Canvas", "fields": {"renderMode": 0}}],
  "children": [
    {"name": "Play", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {}},
      {"type": "Image", "fields": {"sprite": {"asset": "ui/atlas/Buttons.png", "subAsset": "idle"},
                                   "type": 2, "fillCenter": false}},
      {"type": "Button", "fields": {
        "transition": 2,
        "colors": {"pressedColor": [1, 0, 0, 1], "fadeDuration": 0.5},
        "spriteState": {"highlightedSprite": {"asset": "ui/atlas/Buttons.png", "subAsset": "hover"},
                        "pressedSprite": {"asset": "ui/atlas/Buttons.png", "subAsset": "down"},
                        "disabledSprite": {"asset": "ui/atlas/Buttons.png", "subAsset": "off"}},
        "animationTriggers": {"pressedTrigger": "Push"},
        "navigation": {"mode": 4, "selectOnRight": {"object": 2, "component": "Button"}},
        "targetGraphic": {"object": 1, "component": "Image"}}}]},
    {"name": "Quit", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {}},
      {"type": "Button", "fields": {"navigation": {"mode": 1}}}]}
  ]
})";

class TransitionTemplateTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        source = root / "source";
        // The fixtures are copied so that the menu can be written beside them without changing the
        // test tree.
        fs::copy(fs::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "ui" / "navigation" / "fixtures",
                 source, fs::copy_options::recursive);
        WriteText(source / "assets" / "ui" / "Menu.prefab", kMenu);
    }

    fs::path source;
};

// Turns an empty reference into the word none, so a sprite that was not set can be compared as
// text and is not dereferenced.
std::string NameOf(const Engine::Ref<Engine::Sprite>& s) {
    return s ? s->Name() : "none";
}

TEST_F(TransitionTemplateTest, PackedButtonsKeepTheirTransitionAndNavigation) {
    ASSERT_EQ(RunPacker(source, root / "package"), 0);
    Quern::QResourceModule::CreateQResourceModule();
    auto loader = LoaderFactory::LoadObject("ui/menu.prefab", LoaderMode::Sync);
    ASSERT_TRUE(loader->IsSuccess());
    GameObject* clone = loader->GetClone();
    ASSERT_NE(clone, nullptr);
    // The pointer comparisons in the loop use components found in the same tree, so a clone still
    // referring to the loaded object would fail here.
    for (GameObject* menu : {loader->Asset(), clone}) {
        SCOPED_TRACE(menu == clone ? "clone" : "instance");
        GameObject& play = menu->GetTransform().GetChild(0).GetGameObject();
        GameObject& quit = menu->GetTransform().GetChild(1).GetGameObject();
        auto* button = play.GetComponent<Engine::Button>();
        auto* image = play.GetComponent<Engine::Image>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(image, nullptr);
        // The template stores enumerations as numbers: image type 2 is read as Tiled, and
        // transition 2 below as SpriteSwap.
        EXPECT_EQ(image->GetType(), Engine::Image::Type::Tiled);
        EXPECT_FALSE(image->FillCenter());
        EXPECT_EQ(button->targetGraphic.Get(), image);
        EXPECT_EQ(button->transition, Engine::Selectable::Transition::SpriteSwap);
        EXPECT_EQ(NameOf(button->spriteState.highlightedSprite), "hover");
        EXPECT_EQ(NameOf(button->spriteState.pressedSprite), "down");
        // The template names no selected sprite, so this reference stays empty while its three
        // neighbours are filled.
        EXPECT_EQ(NameOf(button->spriteState.selectedSprite), "none");
        EXPECT_EQ(NameOf(button->spriteState.disabledSprite), "off");
        // Tints and triggers left out keep their defaults.
        EXPECT_FLOAT_EQ(button->colors.pressedColor.g, 0);
        // Only pressedColor is given, as red with green 0; normalColor is absent from the template
        // and still has green 1.
        EXPECT_FLOAT_EQ(button->colors.normalColor.g, 1);
        EXPECT_FLOAT_EQ(button->colors.fadeDuration, 0.5f);
        EXPECT_EQ(button->animationTriggers.pressedTrigger, "Push");
        EXPECT_EQ(button->animationTriggers.normalTrigger, "Normal");
        // The explicit target is the button of the same copy.
        EXPECT_EQ(button->navigation.mode, Engine::Navigation::Mode::Explicit);
        // Object numbers in the template run Menu 0, Play 1, Quit 2. The pair of object 2 and
        // Button therefore resolves to the button on Quit, just as object 1 and Image gave Play's
        // own image above.
        EXPECT_EQ(button->navigation.selectOnRight.Get(), quit.GetComponent<Engine::Button>());
        // In explicit mode the search answers with the stored target, so this checks that the
        // reference is used as well as kept.
        EXPECT_EQ(button->FindSelectableOnRight(), quit.GetComponent<Engine::Button>());
        // Mode 1 in the template is Horizontal; Play's 4 was Explicit.
        EXPECT_EQ(quit.GetComponent<Engine::Button>()->navigation.mode, Engine::Navigation::Mode::Horizontal);
    }
    // The clone shows the swap with the atlas sprite.
    auto* button = clone->GetTransform().GetChild(0).GetGameObject().GetComponent<Engine::Button>();
    // Making the button non-interactable moves it to the disabled state, whose sprite in the swap
    // set is "off". The swap is visible as the image's override sprite, which is why that is read
    // and not the sprite the template assigned.
    button->SetInteractable(false);
    EXPECT_EQ(NameOf(button->GetImage()->GetOverrideSprite()), "off");
}

} // namespace
