/*
 * Swaps engine shadow maps for a projector-cast player shadow below one scene object. Starting
 * marks the shadow as wanted and loads a template; the load callback clones it, finds its
 * projector and receiver and tries to switch on. Switching on needs the clone, both components and
 * the manager's player, so it is tried after the load, on a later start and when a target is set.
 * It takes shadow receiving from a list of renderers built once, and stopping gives it back to
 * that same list.
 */
#include "render/shadow/ShadowReceiverController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/shadow/ShadowReceiverMgr.h"

namespace BrixFramework::Shadow {

namespace {

// The first component of type T on the clone or its descendants that are active themselves; the
// template is stored inactive, so the clone's own state does not count.
template <class T> T* FirstActive(Engine::GameObject& root) {
    if (T* c = root.GetComponent<T>()) {
        return c;
    }
    // Depth first: a child's whole subtree is searched before its next sibling, and an inactive
    // child hides everything below it.
    for (int i = 0; i < root.GetTransform().ChildCount(); ++i) {
        Engine::GameObject& child = root.GetTransform().GetChild(i).GetGameObject();
        if (T* c = child.ActiveSelf() ? FirstActive<T>(child) : nullptr) {
            return c;
        }
    }
    return nullptr;
}

// The fast-shadow receiver follows every quality level set.
const bool fastShadowEntered =
    (GameQualitySettings::enableFastShadow = &ShadowReceiverMgr::EnableFastShadow, true);

} // namespace

void ShadowReceiverController::Awake() {
    ShadowReceiverMgr::currController = this;
    // A quality level set before this controller became current could not reach it, so the level
    // is looked up here.
    if (GameQualitySettings::IsQualityMid()) {
        StartShadowMapReceiver();
    }
}

void ShadowReceiverController::OnDestroy() {
    // A newer controller may already hold the slot, and its entry must survive this one's end.
    if (ShadowReceiverMgr::currController.Get() == this) {
        ShadowReceiverMgr::currController = nullptr;
    }
    if (frLoader) {
        Quern::LoaderFactory::ReleaseLoader(std::exchange(frLoader, nullptr), false);
    }
    if (Engine::GameObject* go = frRootGo.Get()) {
        Engine::Object::Destroy(go);
    }
}

void ShadowReceiverController::StartShadowMapReceiver() {
    if (isUsingShadowReceiver || FastReceiverPath.empty()) {
        return;
    }
    // Set before the load begins, because the load callback reads it to decide whether to switch
    // on.
    isUsingShadowReceiver = true;
    // A kept loader means the template was already asked for. With the clone present this switches
    // it on again; while the load still runs, the call returns early and the callback finishes the
    // start.
    if (frLoader) {
        ExecStartShadowMapReceiver();
        return;
    }
    // The controller may be destroyed while the load runs, so the callback holds a Ref and checks
    // it.
    Engine::Ref<ShadowReceiverController> self(this);
    frLoader = Quern::LoaderFactory::LoadObject(FastReceiverPath, Quern::LoaderMode::Async,
                                                [self](bool isOK, Quern::LoaderBase& loader) {
                                                    if (ShadowReceiverController* c = self.Get()) {
                                                        c->FastReceiverObjLoaded(isOK, loader);
                                                    }
                                                });
}

// Also runs to the end when the shadow was stopped during the load: the clone is set up but stays
// inactive until the next start.
void ShadowReceiverController::FastReceiverObjLoaded(bool isOK, Quern::LoaderBase& loader) {
    auto* objectLoader = dynamic_cast<Quern::LoaderObject*>(&loader);
    Engine::GameObject* templateObject = isOK && objectLoader != nullptr ? objectLoader->Asset() : nullptr;
    // A failed load, a loader of another kind and a missing asset all end here. The wanted flag
    // stays set, so another attempt takes a stop and then a start.
    if (templateObject == nullptr) {
        // The failed loader is dropped without a release.
        frLoader = nullptr;
        return;
    }
    frLoader = std::static_pointer_cast<Quern::LoaderObject>(objectLoader->shared_from_this());
    Engine::GameObject& clone = Engine::Template::Instantiate(*templateObject, &GetTransform());
    frRootGo = &clone;
    shadowProjector = FirstActive<Kits::LightProjector>(clone);
    meshReceiver = FirstActive<Kits::MeshShadowReceiver>(clone);
    Engine::MeshRenderer* renderer = FirstActive<Engine::MeshRenderer>(clone);
    if (Kits::LightProjector* p = shadowProjector.Get()) {
        p->nearClipPlane = 0.1f;
        p->farClipPlane = 3;
        if (DirLight) {
            p->directionalLight = DirLight;
        }
        // A target set before the projector existed was kept only by the manager, so it is picked
        // up here.
        if (Engine::Transform* player = ShadowReceiverMgr::playerTransform.Get()) {
            p->target = player;
        }
        // Saved before the first adjustment, so that every later one starts from the template's
        // values.
        defaultBounds = p->targetBounds;
        UpdateProjectBound();
    }
    if (renderer != nullptr) {
        renderer->receiveShadows = true;
        renderer->shadowCastingMode = Engine::ShadowCastingMode::Off;
    }
    if (Kits::MeshShadowReceiver* r = meshReceiver.Get()) {
        r->meshTransform = &GetTransform();
        r->updateOnlyWhenProjectorMoved = true;
    }
    if (isUsingShadowReceiver) {
        ExecStartShadowMapReceiver();
    }
}

void ShadowReceiverController::ExecStartShadowMapReceiver() {
    Engine::GameObject* clone = frRootGo.Get();
    // Leaves the wanted flag set, so that a later load or target can complete the start.
    if (clone == nullptr || !ShadowReceiverMgr::playerTransform || !meshReceiver || !shadowProjector) {
        return;
    }
    // The list must be built before receiving is turned off and before the clone goes active,
    // since it selects renderers by both states.
    for (const auto& renderer : ShadowRecBackup()) {
        if (Engine::MeshRenderer* r = renderer.Get()) {
            r->receiveShadows = false;
        }
    }
    clone->SetActive(true);
}

void ShadowReceiverController::StopShadowMapReceiver() {
    if (!isUsingShadowReceiver) {
        return;
    }
    // If the shadow was wanted but never came on, the list may be built only now, from renderers
    // that still receive shadows.
    for (const auto& renderer : ShadowRecBackup()) {
        if (Engine::MeshRenderer* r = renderer.Get()) {
            r->receiveShadows = true;
        }
    }
    if (Engine::GameObject* clone = frRootGo.Get()) {
        clone->SetActive(false);
    }
    isUsingShadowReceiver = false;
}

void ShadowReceiverController::SetProjectorTarget(Engine::Transform* pTarget) {
    if (Kits::LightProjector* p = shadowProjector.Get()) {
        p->target = pTarget;
    }
    // An inactive clone may have been waiting for its player, so the start is tried again. That
    // step reads the player from the manager, which must be updated before this call.
    Engine::GameObject* clone = frRootGo.Get();
    if (isUsingShadowReceiver && clone != nullptr && !clone->ActiveSelf()) {
        ExecStartShadowMapReceiver();
    }
}

void ShadowReceiverController::UpdateProjectBound() {
    if (Kits::LightProjector* p = shadowProjector.Get()) {
        // Computed from the defaults, so calls do not add up: a default size of 4 with scale 1.5
        // gives 6, however often this runs.
        p->targetBounds = {defaultBounds.center + ShadowReceiverMgr::porjecterCenterOffset,
                           defaultBounds.size * ShadowReceiverMgr::boundScale};
    }
}

void ShadowReceiverController::ApplyNoDynamicShadowTag() {
    // Tagged mesh renderers handled before the backup list is built stay out of it, so stopping
    // the fast shadow does not turn them back on.
    for (Engine::GameObject* tagged : Engine::GameObject::FindGameObjectsWithTag(NoDynamicShadowTag)) {
        for (Engine::Renderer* r : tagged->GetComponentsInChildren<Engine::Renderer>(true)) {
            r->receiveShadows = false;
        }
    }
}

const std::vector<Engine::Ref<Engine::MeshRenderer>>& ShadowReceiverController::ShadowRecBackup() {
    // A separate flag is used because an empty list is a valid result that must not be gathered
    // again.
    if (!backupBuilt) {
        backupBuilt = true;
        for (Engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
            // Renderers that were already not receiving are left out, so a stop never turns on
            // what the scene had off.
            if (r->receiveShadows && r->GetGameObject().GetComponent<Kits::MeshShadowReceiver>() == nullptr) {
                _shadowRecBackup.emplace_back(r);
            }
        }
    }
    return _shadowRecBackup;
}

void ShadowReceiverController::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    Kits::LightProjector::RegisterFields();
    Kits::MeshShadowReceiver::RegisterFields();
    // On a repeated call the type is found and its fields are not added twice.
    if (R::Find("ShadowReceiverController") == nullptr) {
        R::Type& type = R::RegisterType<ShadowReceiverController>("ShadowReceiverController");
        R::AddField(type, "FastReceiverPath", &ShadowReceiverController::FastReceiverPath);
        R::AddReference(type, "DirLight", &ShadowReceiverController::DirLight);
    }
}

} // namespace BrixFramework::Shadow
