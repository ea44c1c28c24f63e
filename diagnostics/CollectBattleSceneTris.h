#pragma once

#include "diagnostics/OriCheckInfo.h"
#include "diagnostics/RenderInfoPerScene.h"
#include "engine/core/Behaviour.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AsyncOperation;
class Camera;
} // namespace Engine

// Visits every battle scene the scripts list, shoots each from four sides of its origin and writes a table
// of the shots with what the camera drew when destroyed.
class CollectBattleSceneTris : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CollectBattleSceneTris"; }

    // The scene name a scene path loads as: lower case, without the battle folder and the extension.
    static std::string SceneNameOf(std::string_view scenePath);
    // The file name of one shot, without "Screen.png": the scene name, cleaned so that it stays one name
    // inside the run's folder, the origin and the camera angles.
    static std::string ShotName(std::string_view sceneName, Engine::Vector3 origin, Engine::Vector3 angles);

    std::filesystem::path Folder() const;
    std::string TableText() const;

    std::string currentTime;
    std::vector<OriCheckInfo> oriCheckInfoList;
    std::vector<RenderInfoPerScene> battleSceneRenderInfoList;
    size_t posIndex = 0;
    float cameraHeight = 1;
    float cameraRotate = 0;
    float cameraDistance = 7;
    std::shared_ptr<Engine::AsyncOperation> loadSceneOperation;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NextScene();
    Engine::Routine ShootScene(std::string sceneName);
    RenderInfoPerScene Shot(const OriCheckInfo& info, Engine::Camera& camera) const;
};
