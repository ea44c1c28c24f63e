/*
 * Converts the player's world position to fractions of the scene and then to picture pixels, and
 * moves either the marker or the map under it. Call initMap before initScene, since the scene step
 * divides the stored map size to get the visible window. The set-up calls, enabling and a timer
 * all end in UpdatePlayer, which compares the position and heading with those last drawn and skips
 * small changes. Tracked objects are kept by id, apart from the player's record.
 */
#include "widgets/MiniMapHelper.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/RawImage.h"
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quern::UI {

namespace {

// Truncated toward zero; a position off every scale (no scene mapping yet) reads 0.
int Truncated(float v) {
    // Converting NaN or infinity to int is undefined, and dividing by a scene size of zero yields
    // just those.
    if (!std::isfinite(v)) {
        return 0;
    }
    // The upper bound is the largest float below 2^31. 2147483647 would round up to 2^31 as a
    // float and no longer fit an int.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0f, 2147483520.0f));
}

} // namespace

void MiniMapHelper::Awake() {
    _UVRotationID = Engine::Shader::PropertyToID("_UVRotation");
}

void MiniMapHelper::OnEnable() {
    // Drops the position and heading drawn before the component was disabled, so the update below
    // does not compare against stale values.
    playerInfo.prePos = {};
    playerInfo.preTickAngle = 0;
    UpdatePlayer();
}

void MiniMapHelper::Update() {
    accuTime += Engine::Time::DeltaTime();
    if (accuTime > playerTickTime) {
        UpdatePlayer();
        // Starts again from zero and drops the excess, so two timed updates are always more than
        // playerTickTime apart.
        accuTime = 0;
    }
}

void MiniMapHelper::initMap(float mapWidth, float mapHeight, UIController* mapUIController,
                            std::string_view pathTextLocation, std::string_view pathMarker,
                            std::string_view pathUVImg, int modeCenter) {
    mMapWidth = mapWidth;
    mMapHeight = mapHeight;
    mapController = mapUIController;
    if (mapUIController != nullptr) {
        // An empty path leaves the reference from an earlier call in place, and a null controller
        // leaves all three.
        if (!pathMarker.empty()) {
            parentMarker =
                dynamic_cast<Engine::GameObject*>(mapUIController->GetControl("GameObject", pathMarker));
        }
        if (!pathTextLocation.empty()) {
            textLocation = mapUIController->GetControl<Engine::Text>(pathTextLocation);
        }
        if (!pathUVImg.empty()) {
            uvImg = mapUIController->GetControl<Engine::RawImage>(pathUVImg);
        }
    }
    mCenterMode = modeCenter > 0;
}

void MiniMapHelper::initScene(float sceneWidth, float sceneHeight, float mapScale, float startX,
                              float startY) {
    mSceneWorldStartX = startX;
    mSceneWorldStartY = startY;
    mSceneImgWidth = sceneWidth;
    mSceneImgHeight = sceneHeight;
    // The share of the scene picture that the map shows: a map 200 wide over a picture 1000 wide
    // gives 0.2.
    mapU = mMapWidth / sceneWidth;
    mapV = mMapHeight / sceneHeight;
    // Every 1024 picture pixels stand for mapScale world units, so a picture 2048 wide at scale
    // 100 covers 200 units.
    mSceneWorldWidth = sceneWidth / 1024 * mapScale;
    mSceneWorldHeight = sceneHeight / 1024 * mapScale;
    // The scale has changed, so a marker placed with the old one must be worked out again even if
    // the player stood still.
    playerInfo.prePos = {};
    playerInfo.preTickAngle = 0;
    UpdatePlayer();
}

void MiniMapHelper::setPlayer(Engine::Transform* playerTransform, Engine::RectTransform* playerUITransform) {
    // Replaces the whole record, including the last drawn position and heading. The picture to
    // turn is looked up on the marker's own object.
    playerInfo = {playerTransform,
                  playerUITransform,
                  {},
                  0,
                  playerUITransform != nullptr
                      ? playerUITransform->GetGameObject().GetComponent<Engine::RawImage>()
                      : nullptr};
    UpdatePlayer();
}

void MiniMapHelper::addObject(int id, Engine::Transform* objTransform,
                              Engine::RectTransform* objUITransform) {
    // The first record for an id stays; call delObject before adding a different object under it.
    if (objects.contains(id)) {
        return;
    }
    ObjectTransform& record = objects[id] = {objTransform, objUITransform, {}, 0, nullptr};
    if (objTransform != nullptr && objUITransform != nullptr) {
        Engine::Vector3 p = objTransform->Position();
        if (Engine::Vector3::Distance(p, record.prePos) > 0.1f) {
            objUITransform->SetAnchoredPosition(ImagePosition(p));
        }
    }
}

Engine::Vector2 MiniMapHelper::Fractions(Engine::Vector3 world) const {
    // With a start of 100 and a width of 200, world x 150 gives 0.25. Positions outside the scene
    // fall below 0 or above 1 and are not clamped.
    return {(world.x - mSceneWorldStartX) / mSceneWorldWidth,
            (world.z - mSceneWorldStartY) / mSceneWorldHeight};
}

Engine::Vector2 MiniMapHelper::ImagePosition(Engine::Vector3 world) const {
    Engine::Vector2 uv = Fractions(world);
    return {uv.x * mSceneImgWidth, uv.y * mSceneImgHeight};
}

void MiniMapHelper::UpdatePlayer() {
    Engine::Transform* player = playerInfo.transform.Get();
    if (player == nullptr) {
        return;
    }
    const Engine::Vector3 p = player->Position();
    if (Engine::Vector3::Distance(p, playerInfo.prePos) > 0.1f) {
        const Engine::Vector2 uv = Fractions(p);
        const Engine::Vector2 xy = ImagePosition(p);
        if (mCenterMode) {
            // Shifts the layer so that the player's pixel lands in the middle: on a map 200 wide,
            // pixel 600 gives 100 - 600 = -500.
            playerAnchorPos = {mMapWidth * 0.5f - xy.x, mMapHeight * 0.5f - xy.y};
            if (Engine::GameObject* layer = parentMarker.Get()) {
                Engine::RectTransform::Of(*layer).SetAnchoredPosition(playerAnchorPos);
            }
            // The picture shows a window of the scene image, centred on the player.
            if (UIController* controller = mapController.Get()) {
                // The window starts half its size before the player: at u 0.6 with mapU 0.2 it
                // runs from 0.5 to 0.7.
                controller->SetRawImageUVScaleOffset(uvImg.Get(), uv.x - mapU * 0.5f, uv.y - mapV * 0.5f,
                                                     mapU, mapV);
            }
        } else {
            playerAnchorPos = xy;
            if (Engine::RectTransform* marker = playerInfo.uiTransform.Get()) {
                marker->SetAnchoredPosition(xy);
            }
        }
        if (Engine::Text* text = textLocation.Get()) {
            const std::string coords =
                std::to_string(Truncated(xy.x)) + "," + std::to_string(Truncated(xy.y));
            text->SetText(cityName ? *cityName + " " + coords : coords);
        }
        // Stored only after a redraw, so steps too small to count add up until together they pass
        // 0.1.
        playerInfo.prePos = p;
    }
    // Checked outside the movement test, so a player turning on the spot still turns the icon. The
    // shader value is in radians: 90 degrees becomes about 1.571.
    const float h = player->EulerAngles().y;
    if (std::abs(h - playerInfo.preTickAngle) > 0.1f) {
        playerInfo.preTickAngle = h;
        if (Engine::RawImage* icon = playerInfo.iconImage.Get()) {
            icon->GetMaterial().SetFloat(_UVRotationID, h * std::numbers::pi_v<float> / 180);
        }
    }
}

void MiniMapHelper::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<MiniMapHelper>("MiniMapHelper");
}

} // namespace Quern::UI
