/*
 * Moves the player and the camera for a survey through references looked up once, in the
 * constructor. Each later call checks its reference first and does nothing when it is empty, so a
 * scene without a player or free form can still be surveyed in part.
 */
#include "diagnostics/SceneSurveyWorld.h"

#include "camera/BrixCameraManager.h"
#include "camera/FreeForm.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "entity/EntityController.h"
#include "touch/TouchDelegate.h"
#include "world/DynamicWorld/DynamicLoader.h"

SceneSurveyWorld::SceneSurveyWorld() {
    if (Engine::GameObject* root = Engine::GameObject::Find("EntityRoot");
        root != nullptr && root->GetTransform().ChildCount() > 0) {
        playerEc =
            root->GetTransform().GetChild(0).GetGameObject().GetComponent<Quern::Entity::EntityController>();
    }
    if (Engine::GameObject* node = Engine::GameObject::Find("CityTargetControllerNode(Clone)")) {
        cameraFreeForm = node->GetComponent<Varlow::FreeForm>();
    }
}

Engine::Vector3 SceneSurveyWorld::GroundHit(float x, float z) {
    Engine::Vector3 hit;
    BrixFramework::TouchDelegate::GetHitPosByNavmeshRay(x, z, 50, 1, -1, hit.x, hit.y, hit.z);
    return hit;
}

void SceneSurveyWorld::MovePlayer(Engine::Vector3 position) {
    Quern::Entity::EntityController* player = playerEc.Get();
    if (player == nullptr) {
        return;
    }
    player->Teleport(position.x, position.y, position.z);
    using BrixFramework::DynamicWorld::DynamicLoader;
    // The loader is told of the player only when it follows something else, so repeated moves do
    // not set the same target again.
    if (DynamicLoader* loader = DynamicLoader::Current();
        loader != nullptr && loader->FollowTarget() != &player->GetTransform()) {
        loader->SetFollowTarget(&player->GetTransform());
    }
}

void SceneSurveyWorld::HoldCamera() {
    if (Varlow::FreeForm* form = cameraFreeForm.Get()) {
        form->x = 0;
        form->GetTransform().SetEulerAngles({40, 0, 0});
        form->AutoCorrectCamera();
    }
}

float SceneSurveyWorld::TurnCamera(float degrees) {
    Varlow::FreeForm* form = cameraFreeForm.Get();
    if (form == nullptr) {
        return 0;
    }
    // The angle goes in first, then the correction moves the camera; the yaw is read back last, so
    // the caller gets the corrected angle and not the one asked for.
    form->x = degrees;
    form->AutoCorrectCamera();
    return form->GetTransform().EulerAngles().y;
}

const Engine::Camera* SceneSurveyWorld::ShotCamera() const {
    return BrixFramework::BrixCameraManager::GetMainCamera();
}
