/*
 * Looks up the camera node in Awake, then in each LateUpdate writes the rotation first and runs
 * the camera's correction after it. LateUpdate skips whichever reference is empty, so a missing
 * node is harmless.
 */
#include "diagnostics/TransferPlayerByEditor.h"

#include "camera/FreeForm.h"
#include "diagnostics/SceneOnlyView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TransferPlayerByEditor::Awake() {
    SceneOnlyView::Enter();
    if (Engine::GameObject* node = Engine::GameObject::Find("CityTargetControllerNode(Clone)")) {
        cameraTrans = &node->GetTransform();
        freeform = node->GetComponent<Varlow::FreeForm>();
    }
}

void TransferPlayerByEditor::LateUpdate() {
    if (Engine::Transform* node = cameraTrans.Get()) {
        node->SetEulerAngles(rotation);
    }
    if (Varlow::FreeForm* camera = freeform.Get()) {
        camera->AutoCorrectCamera();
    }
}
