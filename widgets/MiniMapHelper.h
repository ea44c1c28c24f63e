#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class RawImage;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Quern::UI {

class UIController;

// A small map of the scene: world x and z map linearly onto the scene picture's pixels. Places the
// player's marker, turns its picture with the heading and writes the map coordinates; in centre mode the
// marker layer and the picture's window move instead.
class MiniMapHelper : public Engine::Behaviour {
public:
    struct ObjectTransform {
        Engine::Ref<Engine::Transform> transform;
        Engine::Ref<Engine::RectTransform> uiTransform;
        Engine::Vector3 prePos;
        float preTickAngle = 0;
        Engine::Ref<Engine::RawImage> iconImage;
    };

    std::string_view TypeName() const override { return "MiniMapHelper"; }

    float playerTickTime = 0.1f;

    void initMap(float mapWidth, float mapHeight, UIController* mapUIController,
                 std::string_view pathTextLocation, std::string_view pathMarker, std::string_view pathUVImg,
                 int modeCenter);
    void initScene(float sceneWidth, float sceneHeight, float mapScale, float startX, float startY);
    void setCity(std::optional<std::string> city) { cityName = std::move(city); }
    void setPlayer(Engine::Transform* playerTransform, Engine::RectTransform* playerUITransform);
    void addObject(int id, Engine::Transform* objTransform, Engine::RectTransform* objUITransform);
    void delObject(int id) { objects.erase(id); }

    // The scene picture's pixel under a world position.
    Engine::Vector2 ImagePosition(Engine::Vector3 world) const;
    Engine::Vector2 PlayerAnchorPos() const { return playerAnchorPos; }
    bool IsTracked(int id) const { return objects.contains(id); }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdatePlayer();
    Engine::Vector2 Fractions(Engine::Vector3 world) const;

    float mMapWidth = 0, mMapHeight = 0;
    Engine::Ref<UIController> mapController;
    Engine::Ref<Engine::Text> textLocation;
    Engine::Ref<Engine::RawImage> uvImg;
    Engine::Ref<Engine::GameObject> parentMarker;
    bool mCenterMode = false;
    float mSceneImgWidth = 0, mSceneImgHeight = 0;
    float mSceneWorldWidth = 0, mSceneWorldHeight = 0;
    float mSceneWorldStartX = 0, mSceneWorldStartY = 0;
    float mapU = 0, mapV = 0;
    std::optional<std::string> cityName;
    ObjectTransform playerInfo;
    Engine::Vector2 playerAnchorPos;
    std::map<int, ObjectTransform> objects;
    float accuTime = 0;
    int _UVRotationID = 0;
};

} // namespace Quern::UI
