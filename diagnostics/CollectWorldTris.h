#pragma once

#include "diagnostics/ISurveyWorld.h"
#include "diagnostics/RenderInfoPerPos.h"
#include "engine/core/Behaviour.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Moves the player over a grid of the world map, turns the follow camera through a full circle at each
// point, shoots the four compass headings and writes a table of the shots when destroyed.
class CollectWorldTris : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CollectWorldTris"; }

    // The heading's name within `tolerance` degrees of a compass point; empty between them.
    static std::string HeadingName(float heading, float tolerance);

    // The world to survey: the running game unless another is set before the first frame.
    void SetWorld(std::shared_ptr<ISurveyWorld> value) { world = std::move(value); }
    ISurveyWorld* World() const { return world.get(); }

    std::filesystem::path Folder() const;
    std::string TableText() const;

    std::string currentTime;
    std::vector<Engine::Vector3> worldposList;
    std::vector<RenderInfoPerPos> bigWorldRenderInfoList;
    size_t posIndex = 0;
    int worldPosCount = 0;
    int diffValue = 2;
    bool isStartRecord = false;
    float rotateSpeed = 1.5f;
    float oriX = -50;
    float oriZ = -159;
    float maxPos = 800;
    int recordInterval = 30;
    float rotateValue = 0;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BuildGrid();
    void GoTo(size_t index);
    Engine::Routine Settle();
    int ShotsHere() const;

    std::shared_ptr<ISurveyWorld> world;
};
