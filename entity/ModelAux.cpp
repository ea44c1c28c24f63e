/*
 * Drives one character model: its animator, clip events, camera tracks, visibility, materials and
 * shadows. Init finds the animator and starts filling the parameter list, InitAfterLoaded attaches
 * the controller and applies quality and X-ray, and OnPartLoaded repeats these steps for parts
 * that arrive later. Clip events come in through named handlers and go to the Lua table, the
 * effect factory, the audio hub or the camera. The material methods share one flag that records
 * whether the renderers may hold their own material copies, which decides what OnDestroy has to
 * free.
 */
#include "entity/ModelAux.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/script/LuaException.h"
#include "entity/EntityController.h"
#include "entity/HeadLook.h"
#include "entity/IKLookAt.h"
#include "entity/ModelFactory.h"
#include "entity/ModelQualityHelper.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/GameConst.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"
#include "render/audio/AudioHub.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"

#include <algorithm>
#include <lua.hpp>

namespace BrixFramework {

using Engine::Animator;
using Engine::GameObject;
using Engine::Material;
using Engine::Renderer;
using Engine::ShadowCastingMode;
using Engine::SkinnedMeshRenderer;

namespace {

// Serves both as the name the shader is found by and as the name given to the materials made from
// it.
constexpr std::string_view kXRayShader = "BrixShader/Character/CharacterXRay";

// Includes renderers on inactive objects, so hidden parts get the same settings as visible ones. A
// null part gives an empty list, which lets callers loop without a check.
std::vector<SkinnedMeshRenderer*> Skinned(GameObject* part) {
    return part != nullptr ? part->GetComponentsInChildren<SkinnedMeshRenderer>(true)
                           : std::vector<SkinnedMeshRenderer*>{};
}

// Dead references stay in the list as null, so the number and order of material slots do not
// change.
std::vector<Material*> AsPointers(const std::vector<Engine::Ref<Material>>& refs) {
    std::vector<Material*> out;
    for (const auto& m : refs) {
        out.push_back(m.Get());
    }
    return out;
}

} // namespace

ModelAux::ModelAux() {
    SetHandler("effect", [this](const Engine::AnimationEvent& e) {
        // An object reference wins over the string. If it is not a GameObject the cast gives null,
        // and effect ignores null.
        if (e.objectReferenceParameter) {
            effect(dynamic_cast<GameObject*>(e.objectReferenceParameter.Get()));
        } else {
            effect(e.stringParameter);
        }
    });
    SetHandler("screeneffect", [this](const Engine::AnimationEvent& e) { screeneffect(e.intParameter); });
    SetHandler("audio", [this](const Engine::AnimationEvent& e) { audio(e.stringParameter); });
    SetHandler("footstep", [this](const Engine::AnimationEvent&) { footstep(); });
    SetHandler("vocal", [this](const Engine::AnimationEvent& e) { vocal(e.intParameter); });
    SetHandler("directcamera", [this](const Engine::AnimationEvent& e) { directcamera(e.stringParameter); });
    SetHandler("startwander", [this](const Engine::AnimationEvent& e) { startwander(e.floatParameter); });
    // Clips may carry these events too; the model accepts them and does nothing.
    for (const char* ignored :
         {"atk", "offset", "camera", "cue", "floattag", "supercancel", "comeback", "chase", "showmodel"}) {
        SetHandler(ignored, [](const Engine::AnimationEvent&) {});
    }
}

void ModelAux::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // The lookups make repeated calls harmless: a type that is already known is not registered a
    // second time.
    if (R::Find("ModelAux") == nullptr) {
        R::RegisterType<ModelAux>("ModelAux");
    }
    if (R::Find("ModelQualityHelper") == nullptr) {
        R::RegisterType<ModelQualityHelper>("ModelQualityHelper");
    }
}

// Life cycle.

void ModelAux::Init(int modelId) {
    _modelId = modelId;
    // A negative layer number means no player layer is set, and the object then keeps the layer it
    // has.
    if (LuaEngine::GameConst::PlayerLayer >= 0) {
        GetGameObject().SetLayer(LuaEngine::GameConst::PlayerLayer);
    }
    animator = GetGameObject().GetComponent<Animator>();
    // The list is filled by a routine because the animator may not be initialized yet. Until it is
    // filled, the guarded setters return false and the getters return zero or false.
    if (Quern::QResourceModule* host = Quern::QResourceModule::Instance()) {
        paramRoutine = host->StartRoutine(CoFillParamList());
    }
    _gender = 1;
    ApplyShaderLOD();
    ApplyShadowReceive();
}

Engine::Routine ModelAux::CoFillParamList() {
    // Holds the component weakly: the routine runs on the resource module, not on the model.
    Engine::Ref<ModelAux> self = this;
    // The animator is read afresh on each turn, so if ReInitAfterReplace swaps it during the wait,
    // the new one is waited for and read. The loop also ends when the model or its animator is
    // gone.
    while (self && self->animator && !self->animator->IsInitialized()) {
        co_await Engine::NextFrame{};
    }
    if (!self) {
        co_return;
    }
    self->paramRoutine = {};
    if (Animator* a = self->animator.Get(); a != nullptr && a->GetRuntimeAnimatorController() != nullptr) {
        for (const auto& p : a->Parameters()) {
            self->_animatorParamList.push_back(p.name);
        }
    }
}

// Does at once what the routine does after its wait, but clears the old names first, as a list may
// already be there.
void ModelAux::RefreshParamList() {
    _animatorParamList.clear();
    if (Animator* a = animator.Get(); a != nullptr && a->GetRuntimeAnimatorController() != nullptr) {
        for (const auto& p : a->Parameters()) {
            _animatorParamList.push_back(p.name);
        }
    }
}

void ModelAux::InitAfterLoaded(Quern::Entity::EntityController* controller) {
    ++initCount;
    // The controller must be set before quality is applied, because isLocalPlayer and
    // isEnabledXRay ask it first and fall back to the model's own flags only without it.
    entity = controller;
    ApplyGameQuality();
    CheckXRayRenderEffect(ModelRoot(), false);
}

void ModelAux::OnPartLoaded(GameObject* part) {
    if (part == nullptr) {
        return;
    }
    ApplyShaderLOD(part);
    ApplyShadowReceive(part);
    // Before a controller is attached, quality and X-ray are left to InitAfterLoaded, which covers
    // the whole model. X-ray is checked on the whole model even for one part, since a single
    // unsuitable material rules it out everywhere.
    if (entity) {
        ApplyGameQuality(part);
        CheckXRayRenderEffect(ModelRoot(), false);
    }
    // The part and its children take over the model's layer, so they are treated as one with it by
    // whatever selects by layer.
    Quern::Entity::ModelFactory::SetLayerRecursively(&part->GetTransform(), GetGameObject().Layer());
}

void ModelAux::ReInitAfterReplace() {
    ApplyShaderLOD();
    ApplyShadowReceive();
    if (entity) {
        ApplyGameQuality();
        CheckXRayRenderEffect(ModelRoot(), false);
    }
    // A replaced model may bring another controller: its parameters replace the old list.
    animator = GetGameObject().GetComponent<Animator>();
    // While the routine is still waiting the list is left to it; filling it here as well would
    // enter the names twice.
    if (paramRoutine.IsDone()) {
        RefreshParamList();
    }
}

void ModelAux::BindLuaObj(Engine::LuaTable luaObj) {
    luaTable = std::move(luaObj);
    // The callbacks are looked up again on the new table, so its own handlers are the ones called.
    animEventEffectFunc = {};
    animEventScreenEffectFunc = {};
    effectFuncLooked = false;
    screenEffectFuncLooked = false;
}

void ModelAux::OnDisable() {
    DestroyFakeShadow();
}

void ModelAux::OnDestroy() {
    // Drops the references into Lua, so that the table and its handlers are not kept alive by a
    // destroyed model.
    luaTable = {};
    animEventEffectFunc = {};
    animEventScreenEffectFunc = {};
    if (_isMatInstanced) {
        for (SkinnedMeshRenderer* r : Skinned(ModelRoot())) {
            for (const auto& m : r->SharedMaterials()) {
                // Only copies, known by "Instance" in their name, are destroyed. Other materials
                // in the slots may be shared with other models and must survive this one.
                if (m && m->Name().find("Instance") != std::string::npos) {
                    Engine::Object::Destroy(m.Get());
                }
            }
        }
    }
    for (const auto& m : xrayMaterials) {
        Engine::Object::Destroy(m.get());
    }
    // The routine runs on the resource module and would otherwise go on after the model is gone.
    if (Quern::QResourceModule* host = Quern::QResourceModule::Instance(); host && !paramRoutine.IsDone()) {
        host->StopRoutine(paramRoutine);
    }
    DestroyFakeShadow();
}

// Animator control.

void ModelAux::PlayAnimatorByDuration(int aniNameHash, float duration) {
    if (Animator* a = animator.Get()) {
        // The last argument starts the state from its beginning, also when it is already playing.
        a->CrossFadeInFixedTime(aniNameHash, duration, -1, 0);
    }
}

void ModelAux::PlayAnimatorByDuration(std::string_view name, float duration) {
    if (Animator* a = animator.Get()) {
        a->CrossFadeInFixedTime(name, duration, -1, 0);
    }
}

void ModelAux::PlayAnimator(std::string_view name) {
    if (Animator* a = animator.Get()) {
        a->Play(name, -1, 0);
    }
}

// Lets a looping state run on instead of restarting it. Only layer 0 is compared, so a state
// playing on another layer counts as not playing.
void ModelAux::PlayAnimatorIfNot(std::string_view name) {
    if (Animator* a = animator.Get(); a != nullptr && !a->GetCurrentAnimatorStateInfo(0).IsName(name)) {
        a->Play(name, -1, 0);
    }
}

void ModelAux::PlayAnimatorWithNTime(std::string_view name, float normalizedTime) {
    if (Animator* a = animator.Get()) {
        a->Play(name, -1, normalizedTime);
    }
}

void ModelAux::PlayAnimatorNow(std::string_view name) {
    if (Animator* a = animator.Get()) {
        a->Play(name, -1, 0);
        // Play alone takes effect at the animator's next update. The tiny step forces that update
        // now, so the pose and the state info are already the new ones when the call returns.
        a->Update(0.001f);
    }
}

// Knows only the state that is current on layer 0. Any other name gives 0, even if the controller
// has such a state, so 0 does not mean that the state is missing.
float ModelAux::GetAnimationLength(std::string_view name) const {
    if (Animator* a = animator.Get()) {
        const Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        if (info.IsName(name)) {
            return info.length;
        }
    }
    return 0;
}

void ModelAux::PlayAnimatorByCondition(std::string_view cond) {
    if (Animator* a = animator.Get()) {
        a->SetTrigger(cond);
    }
}

void ModelAux::SetAnimatorNoCulling() {
    if (Animator* a = animator.Get()) {
        // Each call saves the mode found at that moment, so ResetCullingMode should run before
        // this is called again.
        oriCullingMode = a->cullingMode;
        a->cullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
    }
}

void ModelAux::ResetCullingMode() {
    if (Animator* a = animator.Get(); a != nullptr && a->cullingMode != oriCullingMode) {
        a->cullingMode = oriCullingMode;
    }
}

void ModelAux::AnimatorToOverride() {
    if (Animator* a = animator.Get()) {
        auto controller =
            std::make_shared<Engine::AnimatorOverrideController>(a->GetRuntimeAnimatorController());
        controller->SetName("runtimeController");
        a->SetRuntimeAnimatorController(controller.get());
    }
}

void ModelAux::RebindAnim() {
    // Looks the component up rather than using the stored animator, so it works before Init as
    // well; PlayIdle does the same.
    if (auto* a = GetGameObject().GetComponent<Animator>()) {
        a->StopPlayback();
        a->Rebind();
    }
}

void ModelAux::PlayIdle() {
    if (auto* a = GetGameObject().GetComponent<Animator>()) {
        a->Play("idle");
    }
}

// Parameters.

bool ModelAux::Guarded(std::string_view param) const {
    return animator && HasParam(param);
}

bool ModelAux::HasParam(std::string_view param) const {
    return std::ranges::find(_animatorParamList, param) != _animatorParamList.end();
}

bool ModelAux::SetFloatParam(std::string_view param, float value) {
    // False tells the caller that nothing was set: no animator, an unknown name, or a list that is
    // not filled yet.
    if (!Guarded(param)) {
        return false;
    }
    animator->SetFloat(param, value);
    return true;
}

float ModelAux::GetFloatParam(std::string_view param) const {
    // The fallback 0 looks the same as a stored 0; HasParam tells the two cases apart once the
    // list is filled.
    return Guarded(param) ? animator->GetFloat(param) : 0.0f;
}

bool ModelAux::SetBoolParam(std::string_view param, bool value) {
    if (!Guarded(param)) {
        return false;
    }
    animator->SetBool(param, value);
    return true;
}

bool ModelAux::GetBoolParam(std::string_view param) const {
    return Guarded(param) && animator->GetBool(param);
}

bool ModelAux::SetIntParam(std::string_view param, int value) {
    if (!Guarded(param)) {
        return false;
    }
    animator->SetInteger(param, value);
    return true;
}

int ModelAux::GetIntParam(std::string_view param) const {
    return Guarded(param) ? animator->GetInteger(param) : 0;
}

// Clip events.

template <class A> bool ModelAux::CallTable(Engine::LuaFunction& cache, const char* field, A arg) {
    // The result says whether a live table has taken charge of the event, not whether a handler
    // ran. It is true even if the table has no such field or the handler failed; false leaves the
    // event to the caller.
    if (!luaTable.IsAlive()) {
        return false;
    }
    // The flag is chosen by the address of the cache, so this works for these two caches only; a
    // third one would need its own flag here.
    bool& looked = &cache == &animEventEffectFunc ? effectFuncLooked : screenEffectFuncLooked;
    if (!looked) {
        // Set before the lookup, so a table without the field is searched once and not at every
        // event.
        looked = true;
        if (auto f = luaTable.Get<Engine::LuaFunction>(field)) {
            cache = std::move(*f);
        }
    }
    if (cache.IsAlive()) {
        try {
            cache.Call(luaTable, arg);
        } catch (const Engine::LuaException& e) {
            // A script error is logged and stops here, so a faulty handler does not break the
            // animator's event pass.
            Debug::LogError(e.what());
        }
    }
    return true;
}

void ModelAux::effect(std::string_view path) {
    // With a live table the script decides about the effect, even if that means showing none. The
    // factory is used only for models without a table, and then only for a path that is not empty.
    if (CallTable(animEventEffectFunc, "onAnimEventEffect", std::string(path)) || path.empty()) {
        return;
    }
    // Loading may finish after the model is destroyed; the weak reference lets the callback notice
    // that and leave.
    Engine::Ref<ModelAux> self = this;
    EffectFactory::CreateEffectAsync(path, [self](EffectController* controller) {
        ModelAux* model = self.Get();
        if (controller == nullptr || model == nullptr) {
            return;
        }
        // Ties the effect to the model's transform before it is started by Play below.
        controller->SetAnimationEffect(&model->GetTransform());
        if (EffectFactory::hasTimeScale) {
            EffectFactory::AddEffectInScaleDict(controller);
        }
        controller->turnOn = true;
        controller->start = Engine::Time::TimeSinceStart();
        controller->Play();
    });
}

void ModelAux::effect(GameObject* effectTemplate) {
    if (effectTemplate == nullptr) {
        return;
    }
    if (auto* controller = effectTemplate->GetComponent<EffectController>()) {
        // Only the path is taken from the template. The effect itself is created by the string
        // version, so the script gets its say here too.
        effect(std::string_view(controller->effectPath));
    }
}

void ModelAux::screeneffect(int cueId) {
    // The result is not used: without a live table or a handler a screen effect event has no
    // outcome.
    CallTable(animEventScreenEffectFunc, "onAnimEventScreenEffect", cueId);
}

void ModelAux::audio(std::string_view audioPath) {
    AudioHub::PlaySFXByPath(audioPath, 1);
}

void ModelAux::footstep() {
    if (!_footStepClips.empty()) {
        // The size serves as an excluded upper bound: with three clips the index is 0, 1 or 2. An
        // empty list must be kept out, as it has no valid index.
        const int i = Engine::Random::Range(0, static_cast<int>(_footStepClips.size()));
        AudioHub::PlaySFXByPath(_footStepClips[static_cast<size_t>(i)], 1);
    }
}

void ModelAux::vocal(int id) {
    // The group number holds the gender in its last digit: id 3 with gender 1 plays group 31, with
    // gender 0 group 30. This needs genders below 10.
    AudioHub::randomPlayInAudioGroup(_gender + id * 10);
}

void ModelAux::directcamera(std::string_view cameraPath) {
    PlayCamera(cameraPath, {});
}

void ModelAux::startwander(float wanderLength) {
    // A negative length is ignored. The function is kept after the call, so a later event calls it
    // again with the same destination until WaitForWanderStart replaces it.
    if (wanderLength >= 0 && wanderRunFunc) {
        wanderRunFunc(wanderDestX, wanderDestY, wanderLength);
    }
}

// Camera, sounds and motion.

void ModelAux::PlayCamera(std::string_view cameraPath, std::function<void()> endCallbackAction) {
    BrixCameraManager::MainCameraRunTrack(std::string(cameraPath), std::move(endCallbackAction),
                                          &ModelRoot()->GetTransform(), false);
}

void ModelAux::StopCamera(float stopTime) {
    BrixCameraManager::MainCameraStopTrack(stopTime);
}

void ModelAux::SetFootStepList(Engine::LuaTable audioList) {
    // The old list goes first, so a table without a Lua state, or a value that is not a table,
    // leaves the model without footsteps.
    _footStepClips.clear();
    if (lua_State* L = audioList.State()) {
        audioList.Push(L);
        if (lua_istable(L, -1)) {
            const int n = static_cast<int>(lua_objlen(L, -1));
            for (int i = 1; i <= n; ++i) {
                lua_rawgeti(L, -1, i);
                // Entries that are neither strings nor numbers give null and are skipped. The text
                // is copied into the list before the pop, because Lua guarantees the pointer only
                // while the value is on the stack.
                if (const char* s = lua_tostring(L, -1)) {
                    _footStepClips.emplace_back(s);
                }
                lua_pop(L, 1);
            }
        }
        // Balances the Push above; it must run for values that are not tables as well, or the
        // stack would grow with each call.
        lua_pop(L, 1);
    }
}

void ModelAux::SetVoiceGender(int gender) {
    // A negative value keeps the present gender, which Init sets to 1.
    if (gender >= 0) {
        _gender = gender;
    }
}

void ModelAux::WaitForWanderStart(int targetX, int targetY, WanderFunc runFunc) {
    wanderDestX = targetX;
    wanderDestY = targetY;
    wanderRunFunc = std::move(runFunc);
}

void ModelAux::WalkFromToWithAnim(float duration, Engine::Vector3 fromPos, Engine::Vector3 toPos,
                                  std::string_view walkState, std::string_view /*idleState*/) {
    GetTransform().SetLocalPosition(fromPos);
    PlayAnimator(walkState);
    Kits::Tween::LocalMove(GetTransform(), toPos, duration);
    Engine::Ref<ModelAux> self = this;
    Kits::Tween::DelayedCall(
        duration - 0.2f,
        [self] {
            if (ModelAux* model = self.Get(); model != nullptr && model->animator) {
                model->animator->SetBool("toIdle", true);
            }
        },
        true);
}

void ModelAux::SetLookAtCamera() {
    Engine::Camera* camera = BrixCameraManager::GetMainCamera();
    if (camera == nullptr) {
        return;
    }
    auto& look = GetGameObject().GetOrAddComponent<HeadLook>();
    // HeadLook switches itself off once the head is back, so a component left from an earlier look
    // has to be enabled again.
    look.SetEnabled(true);
    look.target = &camera->GetTransform();
}

void ModelAux::CancelLookAtCamera() {
    if (auto* look = GetGameObject().GetComponent<HeadLook>()) {
        // Only the target is cleared and the component stays on, because it still has to turn the
        // head back before it disables itself.
        look->target = nullptr;
    }
}

void ModelAux::EnableIKLookAt(int enable) {
    if (enable != 0) {
        auto& ik = GetGameObject().GetOrAddComponent<IKLookAt>();
        CameraGroup* group = BrixCameraManager::CameraGrp();
        GameObject* rig = group != nullptr ? group->groupGo.Get() : nullptr;
        // Without a camera rig the target is null, and IKLookAt then gives the look-at zero
        // weight.
        ik.lookTarget = rig != nullptr ? &rig->GetTransform() : nullptr;
        ik.SetEnabled(true);
    } else if (auto* ik = GetGameObject().GetComponent<IKLookAt>()) {
        ik->SetEnabled(false);
    }
}

float ModelAux::GetModelHeight() const {
    SkinnedMeshRenderer* best = nullptr;
    Engine::Vector3 longest;
    for (SkinnedMeshRenderer* r : GetGameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        const Engine::Vector3 d = r->localBounds.Max() - r->localBounds.Min();
        // The mesh with the longest bounding box diagonal stands for the model, so small parts do
        // not affect the result. Squared lengths are enough for comparing.
        if (Engine::Vector3::Dot(d, d) > Engine::Vector3::Dot(longest, longest)) {
            longest = d;
            best = r;
        }
    }
    if (best == nullptr) {
        return 0;
    }
    // The diagonal goes through world space into this object's space, so that scaling between the
    // mesh and the model is counted while the model's own is not.
    const Engine::Vector3 world = best->GetTransform().LocalToWorldMatrix().MultiplyVector(longest);
    return std::abs(GetTransform().WorldToLocalMatrix().MultiplyVector(world).x);
}

// Visibility.

void ModelAux::HideModel(bool includeNoSkinned) {
    for (SkinnedMeshRenderer* r : Skinned(ModelRoot())) {
        r->SetEnabled(false);
    }
    if (includeNoSkinned) {
        for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
            // Only renderers that are on at this point are remembered. The skinned ones under the
            // model root are already off, and those that were off before must not be switched on
            // by ReshowModel.
            if (r->IsEnabled()) {
                HideRenderer.emplace_back(r);
                r->SetEnabled(false);
            }
        }
    }
}

void ModelAux::ReshowModel() {
    for (SkinnedMeshRenderer* r : Skinned(ModelRoot())) {
        r->SetEnabled(true);
    }
    for (const auto& r : HideRenderer) {
        // A remembered renderer may have been destroyed while hidden.
        if (r) {
            r->SetEnabled(true);
        }
    }
    HideRenderer.clear();
}

void ModelAux::ShowAllParts() {
    Engine::Transform& root = GetTransform();
    // Direct children only: deeper objects keep their own active state.
    for (int i = 0; i < root.ChildCount(); ++i) {
        root.GetChild(i).GetGameObject().SetActive(true);
    }
}

void ModelAux::SetEnableExclusiveParts(int modelId, std::string_view partType, std::string_view pattern,
                                       bool enable) {
    for (GameObject* node : Quern::Entity::ModelFactory::GetModelPartNodes(modelId, partType)) {
        // Matches any node whose name contains the pattern; the remaining nodes of that part type
        // are left as they are.
        if (node->Name().find(pattern) != std::string::npos) {
            node->SetActive(enable);
        }
    }
}

// Materials.

void ModelAux::AddMaterial(int mid, std::string_view partType, std::string_view materialPath) {
    const std::vector<GameObject*> nodes = Quern::Entity::ModelFactory::GetModelPartNodes(mid, partType);
    if (nodes.empty()) {
        return;
    }
    // The loader stays: the added material stays loaded with it.
    auto loader = Quern::LoaderFactory::LoadFile(materialPath, Quern::LoaderMode::Sync);
    Material* added = loader ? loader->ResultAs<Material>() : nullptr;
    if (added == nullptr) {
        return;
    }
    _isMatInstanced = true;
    // The originals are saved only before the first addition to a part type. On a second one the
    // slots already hold an added material, and saving them would make RecoverMaterials bring it
    // back.
    if (!originalPartMaterialMap.contains(partType)) {
        SavedMaterials saved;
        for (GameObject* node : nodes) {
            if (auto* r = node->GetComponent<Renderer>()) {
                std::vector<Engine::Ref<Material>> own;
                for (Material* m : r->Materials()) {
                    own.emplace_back(m);
                }
                saved.emplace_back(r, std::move(own));
            }
        }
        originalPartMaterialMap.emplace(std::string(partType), std::move(saved));
    }
    for (GameObject* node : nodes) {
        if (auto* r = node->GetComponent<Renderer>()) {
            std::vector<Material*> list = r->Materials();
            // The new material goes at the end, so the existing slots keep their places.
            list.push_back(added);
            r->SetMaterials(list);
        }
    }
}

void ModelAux::RecoverMaterials(int /*mid*/) {
    for (const auto& [type, saved] : originalPartMaterialMap) {
        for (const auto& [renderer, materials] : saved) {
            // Restores the saved lists of all part types, whichever model id is passed. Renderers
            // destroyed in the meantime are skipped.
            if (Renderer* r = renderer.Get()) {
                _isMatInstanced = true;
                r->SetMaterials(AsPointers(materials));
            }
        }
    }
    originalPartMaterialMap.clear();
}

// Shader level and quality.

void ModelAux::SetIsShaderLODHigh(bool value) {
    _isShaderLODHigh = value;
    ApplyShaderLOD();
}

void ModelAux::ApplyShaderLOD(GameObject* part) {
    // Acts only while the high level is set; turning the flag off changes no keywords by itself.
    if (!_isShaderLODHigh || part == nullptr) {
        return;
    }
    // Set before the renderers' own materials are used, as OnDestroy looks for copies only when
    // this flag is set.
    _isMatInstanced = true;
    std::vector<Renderer*> renderers;
    for (auto* r : part->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        renderers.push_back(r);
    }
    for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        renderers.push_back(r);
    }
    for (Renderer* r : renderers) {
        for (Material* m : r->Materials()) {
            if (m != nullptr) {
                m->EnableKeyword("DAYNIGHT_OFF");
                m->EnableKeyword("QUALITY_HIGH");
                m->DisableKeyword("QUALITY_LOW");
            }
        }
    }
}

bool ModelAux::isLocalPlayer() const {
    // An attached controller has the last word; the model's own flag counts only without one, for
    // instance for a model shown on its own.
    return entity ? entity->isLocalPlayer() : _isLocalPlayer;
}

void ModelAux::SetIsLocalPlayer(bool value) {
    _isLocalPlayer = value;
    ApplyGameQuality();
}

void ModelAux::ApplyGameQuality(GameObject* part) {
    const GameQualitySpec quality = GameQualitySettings::GetQualitySpec();
    SetShaderQuality(part, quality.shader);
    SetShadowQuality(part, quality.shadow);
}

void ModelAux::SetShaderQuality(GameObject* part, EntityShader shaderType) {
    // A forced high level must not be undone by the game's quality setting.
    if (_isShaderLODHigh) {
        return;
    }
    for (SkinnedMeshRenderer* r : Skinned(part)) {
        if (r->SharedMaterial() != nullptr) {
            // Low quality needs both the Basic setting and another player's model: the local
            // player stays at the better level even on Basic.
            SetMatQualityLow(*r, shaderType == EntityShader::Basic && !isLocalPlayer());
        }
    }
}

void ModelAux::SetMatQualityLow(Renderer& renderer, bool qualityLow) {
    // The local player's quality can differ from that of others using the same material, so its
    // renderers switch to their own copies. Other models change the shared materials until
    // something else has given them copies.
    if (isLocalPlayer()) {
        _isMatInstanced = true;
    }
    ModelQualityHelper::SwitchQuality(
        _isMatInstanced ? renderer.Materials() : AsPointers(renderer.SharedMaterials()), qualityLow);
}

// X-ray.

Engine::Shader* ModelAux::CachedShader(Engine::Ref<Engine::Shader>& cache, std::string_view name) {
    // The shader is searched for by name once and again only if the reference has died; a failed
    // search is repeated at the next call.
    if (!cache) {
        cache = Engine::Shader::Find(name);
    }
    return cache.Get();
}

bool ModelAux::isEnabledXRay() const {
    return entity ? entity->isEnabledXRay() : _isEnabledXRay;
}

void ModelAux::SetIsEnabledXRay(bool value) {
    _isEnabledXRay = value;
    CheckXRayRenderEffect(ModelRoot(), true);
}

void ModelAux::CheckXRayRenderEffect(GameObject* /*part*/, bool changed) {
    bool want = isEnabledXRay();
    // If X-ray is off and was not just switched, there is nothing to add or remove, and the
    // materials are left untouched.
    if (!want && !changed) {
        return;
    }
    Engine::Shader* xray = CachedShader(shaderXRay, kXRayShader);
    if (xray == nullptr) {
        return;
    }
    _isMatInstanced = true;
    const std::vector<SkinnedMeshRenderer*> renderers = Skinned(ModelRoot());
    for (SkinnedMeshRenderer* r : renderers) {
        for (const auto& m : r->SharedMaterials()) {
            if (m && m->GetShader() != xray &&
                (m->GetShader() == nullptr ||
                 m->GetShader()->Name().find("Character") == std::string::npos)) {
                // One material whose shader name lacks "Character", or that has no shader, turns
                // X-ray off for the whole model, so it is never shown on some parts only. The
                // X-ray materials themselves are not judged.
                want = false;
            }
        }
    }
    for (SkinnedMeshRenderer* r : renderers) {
        std::vector<Material*> list = r->Materials();
        const auto isXRay = [xray](const Material* m) { return m != nullptr && m->GetShader() == xray; };
        // Checking what is there makes the call repeatable: a renderer gets at most one X-ray
        // material from here, and one that is already right is not changed.
        const bool has = std::ranges::any_of(list, isXRay);
        if (!want && has) {
            std::erase_if(list, isXRay);
            r->SetMaterials(list);
        } else if (want && !has) {
            auto material = std::make_shared<Material>(xray);
            material->SetName(std::string(kXRayShader));
            list.push_back(material.get());
            // The model keeps ownership of the material, since the renderer is given a plain
            // pointer.
            xrayMaterials.push_back(std::move(material));
            r->SetMaterials(list);
        }
    }
    // Materials no renderer holds any more are freed now.
    std::erase_if(xrayMaterials, [&renderers](const std::shared_ptr<Material>& m) {
        const bool used = std::ranges::any_of(renderers, [&m](SkinnedMeshRenderer* r) {
            return std::ranges::any_of(r->SharedMaterials(),
                                       [&m](const auto& s) { return s.Get() == m.get(); });
        });
        if (!used) {
            Engine::Object::Destroy(m.get());
        }
        return !used;
    });
}

// Shadows.

void ModelAux::SetCastingMode(ShadowCastingMode mode) {
    for (SkinnedMeshRenderer* r : Skinned(ModelRoot())) {
        r->shadowCastingMode = mode;
    }
}

void ModelAux::SetShadowQuality(GameObject* part, EntityShadow shadowType) {
    // PlayerShadow gives a real shadow to the local player only. The outcome is stored in
    // shadowMode, so that ResetPlayerShadowType can return to it after a temporary change.
    const bool cast = shadowType == EntityShadow::AllShadow ||
                      (shadowType == EntityShadow::PlayerShadow && isLocalPlayer());
    shadowMode = cast ? ShadowCastingMode::On : ShadowCastingMode::Off;
    for (SkinnedMeshRenderer* r : Skinned(part)) {
        r->shadowCastingMode = shadowMode;
    }
}

bool ModelAux::IfUseFakeShadow(EntityShadow shadowType) const {
    switch (shadowType) {
    case EntityShadow::AllFake:
        return true;
    case EntityShadow::PlayerFake:
        return isLocalPlayer();
    // The counterpart of SetShadowQuality: at this level the local player casts a real shadow and
    // the others get the fake one, so no model has both.
    case EntityShadow::PlayerShadow:
        return !isLocalPlayer();
    default:
        return false;
    }
}

void ModelAux::SetFakeShadowScale(float scale) {
    // Negative values become 0, and 0 stands for a size worked out from the model's bounds.
    fakeShadowScale = std::max(0.0f, scale);
    EnableFakeShadow(IfUseFakeShadow(GameQualitySettings::GetQualitySpec().shadow));
}

void ModelAux::EnableFakeShadow(bool isEnable) {
    Engine::Transform& root = GetTransform();
    GameObject* shadow = nullptr;
    for (int i = 0; i < root.ChildCount() && shadow == nullptr; ++i) {
        // The child's name is the only link to an existing shadow, so it must match the name given
        // to the clones below.
        if (root.GetChild(i).GetGameObject().Name() == "fakeShadow") {
            shadow = &root.GetChild(i).GetGameObject();
        }
    }
    const Engine::Vector3 scale{fakeShadowScale, fakeShadowScale, fakeShadowScale};
    if (!isEnable) {
        if (shadow != nullptr) {
            // Hides the shadow at once, whenever the object itself is removed.
            shadow->SetActive(false);
            Engine::Object::Destroy(shadow);
            DestroyFakeShadow();
        }
        return;
    }
    if (shadow != nullptr) {
        shadow->SetActive(true);
        // With scale 0 an existing shadow keeps the size it was given when it was made.
        if (fakeShadowScale > 0) {
            shadow->GetTransform().SetLocalScale(scale);
        }
        return;
    }
    if (!fakeShadowLoader) {
        fakeShadowLoader = Quern::LoaderFactory::LoadObject(fakeShadowPath, Quern::LoaderMode::Sync);
    }
    if (!fakeShadowLoader || !fakeShadowLoader->IsSuccess()) {
        return;
    }
    if (fakeShadowScale > 0) {
        if (GameObject* clone = fakeShadowLoader->GetClone(&root)) {
            clone->SetName("fakeShadow");
            clone->GetTransform().SetLocalScale(scale);
        }
        return;
    }
    // Measured before the clone is attached, or the shadow itself would count as part of the
    // model.
    const Engine::Bounds model = GetObjectBounds(GetGameObject());
    GameObject* clone = fakeShadowLoader->GetClone(&root);
    if (clone == nullptr) {
        return;
    }
    clone->SetName("fakeShadow");
    const Engine::Bounds own = GetObjectBounds(*clone);
    const float m = (model.size.x + model.size.z) * 0.5f;
    const float t = (own.size.x + own.size.z) * 0.5f * 0.5f;
    // Without a usable size on either side the clone keeps its own scale, and the division below
    // cannot be by zero.
    if (m <= 0 || t <= 0) {
        return;
    }
    // For a model 1 by 1 wide m is 1; a shadow 4 by 4 gives t = 2 and the factor 0.5, so it ends
    // up 2 wide, twice the model. A shadow 1 by 1 would give 2, which is cut to 1: it is only ever
    // shrunk.
    const float factor = std::clamp(m / t, -1.0f, 1.0f);
    clone->GetTransform().SetLocalScale(clone->GetTransform().LocalScale() * factor);
}

void ModelAux::DestroyFakeShadow() {
    if (fakeShadowLoader) {
        Quern::LoaderFactory::ReleaseLoader(fakeShadowLoader, false);
        fakeShadowLoader.reset();
    }
}

Engine::Bounds ModelAux::GetObjectBounds(GameObject& object) {
    // The box starts as a point at the object's position, so that position is included even if no
    // renderer counts.
    Engine::Bounds out{object.GetTransform().Position(), {}};
    auto grow = [&out](GameObject& go) {
        auto* r = go.GetComponent<Renderer>();
        // Other kinds of renderer are left out, so their extent does not inflate the box.
        if (r == nullptr || (dynamic_cast<SkinnedMeshRenderer*>(r) == nullptr &&
                             dynamic_cast<Engine::MeshRenderer*>(r) == nullptr)) {
            return;
        }
        const Engine::Bounds b = r->WorldBounds();
        // Boxes with a diagonal of 0.1 or less are ignored, as the squared length is compared with
        // 0.01.
        if (Engine::Vector3::Dot(b.size, b.size) > 0.01f) {
            out.Encapsulate(b.Min());
            out.Encapsulate(b.Max());
        }
    };
    grow(object);
    Engine::Transform& t = object.GetTransform();
    // Looks one level down only; renderers nested deeper do not count.
    for (int i = 0; i < t.ChildCount(); ++i) {
        grow(t.GetChild(i).GetGameObject());
    }
    return out;
}

void ModelAux::SetModelShadowMode(ShadowCastingMode mode) {
    SetCastingMode(mode);
}

void ModelAux::SetPlayerShadowOff() {
    // Acts only on models in the player layer and leaves shadowMode alone, so the change can be
    // taken back.
    if (GetGameObject().Layer() == LuaEngine::GameConst::PlayerLayer) {
        SetCastingMode(ShadowCastingMode::Off);
    }
}

void ModelAux::SetPlayerShadowOnly() {
    // A model whose quality level gives it no real shadow must not gain one here, hence the check
    // of shadowMode.
    if (shadowMode == ShadowCastingMode::On && GetGameObject().Layer() == LuaEngine::GameConst::PlayerLayer) {
        SetCastingMode(ShadowCastingMode::ShadowsOnly);
    }
}

void ModelAux::ResetPlayerShadowType() {
    if (GetGameObject().Layer() == LuaEngine::GameConst::PlayerLayer) {
        SetCastingMode(shadowMode);
    }
}

void ModelAux::SetShadowReceiveEnabled(GameObject* part, bool enabled) {
    // The choice is remembered, so parts loaded later get it through OnPartLoaded.
    shadowReceiveEnabled = enabled;
    ApplyShadowReceive(part);
}

void ModelAux::ApplyShadowReceive(GameObject* part) {
    for (SkinnedMeshRenderer* r : Skinned(part)) {
        r->receiveShadows = shadowReceiveEnabled;
    }
}

} // namespace BrixFramework
