/*
 * Checks how a mini map turns world positions into marker positions, a coordinate text and the
 * visible part of the map picture. Init links the map to the window's children, sets the scene's
 * scale and hands over the player, which updates everything at once; later moves are picked up by
 * the map's own ticks or by another setPlayer. The results are read from the text, the rect
 * transforms and the properties of the materials.
 */
#include "widgets/MiniMapHelper.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/RawImage.h"
#include "support/UIFixture.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <numbers>

using Quern::UI::MiniMapHelper;

namespace {

// A map window: a location text, a marker layer holding the player's marker, and the map picture.
class MiniMapHelperTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::RectTransform& window = MakeRect("MapWindow");
        controller = &window.GetGameObject().AddComponent<Quern::UI::UIController>();
        location = &MakeRect("Loc", &window).GetGameObject().AddComponent<Engine::Text>();
        layer = &MakeRect("Markers", &window);
        marker = &MakeRect("Me", layer);
        icon = &marker->GetGameObject().AddComponent<Engine::RawImage>();
        // The icon and the picture get separate materials, so that the rotation and the picture
        // window can each be read back without touching a shared one.
        icon->SetMaterial(iconMaterial.get());
        picture = &MakeRect("Map", &window).GetGameObject().AddComponent<Engine::RawImage>();
        picture->SetMaterial(pictureMaterial.get());
        player = &Engine::GameObject::Create("Player").GetTransform();
        map = &window.GetGameObject().AddComponent<MiniMapHelper>();
    }

    // 2048 x 2048 pixels over 1024 x 1024 world units from (-100, -200).
    void Init(int centre, float view = 256) {
        // The three names have to match the children made in SetUp, since the map is given only
        // the controller and these names to find them by.
        map->initMap(view, view, controller, "Loc", "Markers", "Map", centre);
        // There are 2048 / 1024 = 2 pixels to a world unit. World (156, 56) thus becomes ((156 +
        // 100) * 2, (56 + 200) * 2) = (512, 512); the height y plays no part.
        map->initScene(2048, 2048, 512, -100, -200);
        map->setPlayer(player, marker);
    }

    std::shared_ptr<Engine::Material> iconMaterial = std::make_shared<Engine::Material>(nullptr);
    std::shared_ptr<Engine::Material> pictureMaterial = std::make_shared<Engine::Material>(nullptr);
    Quern::UI::UIController* controller = nullptr;
    Engine::Text* location = nullptr;
    Engine::RectTransform* layer = nullptr;
    Engine::RectTransform* marker = nullptr;
    Engine::RawImage* icon = nullptr;
    Engine::RawImage* picture = nullptr;
    Engine::Transform* player = nullptr;
    MiniMapHelper* map = nullptr;
};

} // namespace

TEST_F(MiniMapHelperTest, WorldPositionsMapOntoThePictureAndTheText) {
    struct Case {
        Engine::Vector3 world;
        std::optional<std::string> city;
        std::string text;
    };
    const Case cases[] = {
        {{156, 5, 56}, std::nullopt, "512,512"},
        {{156, 5, 56}, "Port", "Port 512,512"},
        {{156, 5, 56}, "", " 512,512"},
        {{-106.35f, 0, -200}, std::nullopt, "-12,0"}, // truncated toward zero
    };
    Init(0);
    for (const Case& c : cases) {
        map->setCity(c.city);
        player->SetPosition(c.world);
        // Passing the player again refreshes the text at once, without waiting for a tick.
        map->setPlayer(player, marker);
        EXPECT_EQ(location->GetText(), c.text);
    }
    // Left over from the last case: (-106.35 + 100) * 2 = -12.7. Only the text cuts the fraction
    // off; the marker keeps it.
    EXPECT_VEC2_NEAR(marker->AnchoredPosition(), -12.7f, 0);
    EXPECT_VEC2_NEAR(map->ImagePosition({156, 0, 56}), 512, 512);
}

TEST_F(MiniMapHelperTest, CentreModeMovesTheLayerAndThePictureWindow) {
    player->SetPosition({156, 0, 56});
    Init(1);
    // The layer moves against the player: half the 256 pixel view minus the player's 512 pixels
    // gives -384 on both axes.
    EXPECT_VEC2_NEAR(layer->AnchoredPosition(), 128 - 512, 128 - 512);
    const Engine::Vector4 window = pictureMaterial->GetVector(Engine::Shader::PropertyToID("_UVScaleOffset"));
    // The first two values are the window's lower corner and the last two its size, as fractions
    // of the picture. The player is at 512 / 2048 = 0.25 and the view covers 256 / 2048 = 0.125,
    // so the corner is 0.25 - 0.0625 = 0.1875.
    EXPECT_NEAR(window[0], 0.25f - 0.0625f, 1e-6);
    EXPECT_NEAR(window[1], 0.25f - 0.0625f, 1e-6);
    EXPECT_NEAR(window[2], 0.125f, 1e-6);
    EXPECT_NEAR(window[3], 0.125f, 1e-6);
    EXPECT_VEC2_NEAR(marker->AnchoredPosition(), 0, 0); // the marker stays in the middle

    // A picture without a material of its own leaves the default material shared by every graphic alone.
    picture->SetMaterial(nullptr);
    const int uvScaleOffset = Engine::Shader::PropertyToID("_UVScaleOffset");
    const Engine::Vector4 shared = Engine::Graphic::DefaultGraphicMaterial().GetVector(uvScaleOffset);
    player->SetPosition({256, 0, 56});
    map->setPlayer(player, marker);
    EXPECT_EQ(Engine::Graphic::DefaultGraphicMaterial().GetVector(uvScaleOffset), shared);
    // The controller's copy is updated even though the picture has no material to write to. Moving
    // 100 of 1024 world units shifts the corner by the same fraction.
    EXPECT_NEAR(controller->CachedUVScaleOffset[0], 0.25f + 100 / 1024.0f - 0.0625f, 1e-6);
}

TEST_F(MiniMapHelperTest, SmallMovesAndTurnsAreIgnoredAtEachTick) {
    player->SetPosition({156, 0, 56});
    player->SetEulerAngles({0, 30, 0});
    // The pose has to be set before this call, because setPlayer applies it immediately.
    Init(0);
    const int rotation = Engine::Shader::PropertyToID("_UVRotation");
    EXPECT_NEAR(iconMaterial->GetFloat(rotation), 30 * std::numbers::pi_v<float> / 180, 1e-4);
    player->SetPosition({156.05f, 0, 56});
    player->SetEulerAngles({0, 30.05f, 0});
    Frames(5);
    EXPECT_EQ(location->GetText(), "512,512");
    // An applied turn of 0.05 degrees would change the value by about 0.00087 radians, well above
    // the tolerance, so it would show here.
    EXPECT_NEAR(iconMaterial->GetFloat(rotation), 30 * std::numbers::pi_v<float> / 180, 1e-4);
    player->SetPosition({157, 0, 56});
    player->SetEulerAngles({0, 90, 0});
    // No setPlayer follows the move this time: the five frames have to contain a tick that notices
    // it. The text becomes (157 + 100) * 2 = 514.
    Frames(5);
    EXPECT_EQ(location->GetText(), "514,512");
    EXPECT_NEAR(iconMaterial->GetFloat(rotation), std::numbers::pi_v<float> / 2, 1e-4);
}

TEST_F(MiniMapHelperTest, ObjectsArePlacedOnceAndTheFirstRecordStays) {
    Init(0);
    Engine::Transform& shop = Engine::GameObject::Create("Shop").GetTransform();
    shop.SetPosition({412, 0, 312});
    Engine::RectTransform& shopMarker = MakeRect("ShopMarker", layer);
    Engine::RectTransform& other = MakeRect("Other", layer);
    map->addObject(7, &shop, &shopMarker);
    // The id decides, not the marker: 7 is already known, so this call is ignored and the second
    // marker stays at its starting position. The shop itself lands at (412 + 100) * 2 = 1024, and
    // likewise on the other axis.
    map->addObject(7, &shop, &other);
    EXPECT_VEC2_NEAR(shopMarker.AnchoredPosition(), 1024, 1024);
    EXPECT_VEC2_NEAR(other.AnchoredPosition(), 0, 0);
    map->delObject(7);
    EXPECT_FALSE(map->IsTracked(7));
}
