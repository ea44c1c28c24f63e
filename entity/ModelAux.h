/*
 * Declares the component that ModelLoadState puts on a loaded avatar and through which scripts and
 * entity code steer the finished model. The first load attaches the parts and the controller
 * before it calls Init; a part arriving later is announced through OnPartLoaded, a changed
 * controller through RefreshParamList and swapped content through ReInitAfterReplace. Look
 * settings live in flags on the component, and the forms without a part argument pass ModelRoot()
 * to the form that works on one object. The Ref members do not keep their target alive, whereas
 * the shared_ptr members do.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCullingMode.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/ShadowCastingMode.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "foundation/settings/GameQualitySettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Renderer;
class SkinnedMeshRenderer;
} // namespace Engine

namespace Quern {
// Forward declarations are enough here, since shared_ptr and pointers accept an incomplete type;
// code that uses the members of these classes has to include their headers.
class LoaderBase;
}

namespace Quern::Entity {
class EntityController;
}

namespace BrixFramework {

// The component on the root of every assembled model: drives its animator for the scripts, receives the
// clips' events, and controls its look (visibility, added materials, shader level, quality, X-ray, shadows).
class ModelAux : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    using WanderFunc = std::function<void(int, int, float)>;

    ModelAux();
    std::string_view TypeName() const override { return "ModelAux"; }

    // Makes the component available to templates.
    static void RegisterFields();

    // Life cycle, called by the model assembly and the entity controller.
    virtual void Init(int modelId);
    virtual void InitAfterLoaded(Quern::Entity::EntityController* controller);
    // Parts of the first load do not come through here, as they are already in place when Init
    // runs. The call is made while `part` still holds its skinned pieces; they move up to the
    // model root right afterwards, so a later walk from `part` no longer finds them.
    void OnPartLoaded(Engine::GameObject* part);
    // Runs after a replacement has moved the new children in, exchanged avatar and controller and
    // rebound the animator. The component and its id survive the swap, so whatever it remembers
    // about the earlier renderers, materials or parameters no longer describes the model.
    void ReInitAfterReplace();
    // The table receiving the animation-event callbacks; a new table drops the callbacks found on the old.
    void BindLuaObj(Engine::LuaTable luaObj);

    Engine::Animator* GetAnimator() const { return animator.Get(); }
    // Stores the reference and nothing more: the parameter list keeps describing the earlier
    // controller until RefreshParamList runs.
    void SetAnimator(Engine::Animator* value) { animator = value; }
    int ModelId() const { return _modelId; }

    // Animator control; nothing without an animator. Any layer is layer -1.
    void PlayAnimatorByDuration(int aniNameHash, float duration);
    void PlayAnimatorByDuration(std::string_view name, float duration);
    void PlayAnimator(std::string_view name);
    void PlayAnimatorIfNot(std::string_view name);
    void PlayAnimatorWithNTime(std::string_view name, float normalizedTime);
    void PlayAnimatorNow(std::string_view name);
    float GetAnimationLength(std::string_view name) const;
    void PlayAnimatorByCondition(std::string_view cond);
    void SetAnimatorNoCulling();
    void ResetCullingMode();
    void AnimatorToOverride();
    void RebindAnim();
    void PlayIdle();

    // Parameters, guarded by the controller's parameter list.
    bool SetFloatParam(std::string_view param, float value);
    float GetFloatParam(std::string_view param) const;
    bool SetBoolParam(std::string_view param, bool value);
    bool GetBoolParam(std::string_view param) const;
    bool SetIntParam(std::string_view param, int value);
    int GetIntParam(std::string_view param) const;
    bool HasParam(std::string_view param) const;
    // Fills the parameter list again from the animator's current controller (after a controller change).
    void RefreshParamList();
    // A view of the live member, so a refresh changes what the holder sees; copy it to keep a
    // snapshot.
    const std::vector<std::string>& ParamList() const { return _animatorParamList; }

    // Clip events.
    void effect(std::string_view path);
    void effect(Engine::GameObject* effectTemplate);
    void screeneffect(int cueId);
    void audio(std::string_view audioPath);
    void footstep();
    void vocal(int id);
    void directcamera(std::string_view cameraPath);
    void startwander(float wanderLength);

    // Camera, sounds and motion.
    void PlayCamera(std::string_view cameraPath, std::function<void()> endCallbackAction);
    void StopCamera(float stopTime);
    void SetFootStepList(Engine::LuaTable audioList);
    const std::vector<std::string>& FootStepClips() const { return _footStepClips; }
    void SetVoiceGender(int gender);
    int VoiceGender() const { return _gender; }
    void WaitForWanderStart(int targetX, int targetY, WanderFunc runFunc);
    void WalkFromToWithAnim(float duration, Engine::Vector3 fromPos, Engine::Vector3 toPos,
                            std::string_view walkState, std::string_view idleState);
    void SetLookAtCamera();
    void CancelLookAtCamera();
    void EnableIKLookAt(int enable);
    float GetModelHeight() const;

    // Visibility.
    void HideModel(bool includeNoSkinned);
    void ReshowModel();
    void ShowAllParts();
    static void SetEnableExclusiveParts(int modelId, std::string_view partType, std::string_view pattern,
                                        bool enable);

    // Materials.
    void AddMaterial(int mid, std::string_view partType, std::string_view materialPath);
    void RecoverMaterials(int mid);
    bool isMatInstanced() const { return _isMatInstanced; }
    // Records a state for others to read; it neither creates nor frees materials.
    void SetIsMatInstanced(bool value) { _isMatInstanced = value; }
    void MarkMatInstanced() { _isMatInstanced = true; }

    // Shader level and quality.
    bool isShaderLODHigh() const { return _isShaderLODHigh; }
    void SetIsShaderLODHigh(bool value);
    void SetShaderLodHigh() { SetIsShaderLODHigh(true); }
    void ApplyShaderLOD() { ApplyShaderLOD(ModelRoot()); }
    void ApplyShaderLOD(Engine::GameObject* part);
    bool isLocalPlayer() const;
    void SetIsLocalPlayer(bool value);
    // An override also takes effect for OnIsLocalPlayerChanged, which calls this form. A subclass
    // that overrides it hides the one-part overload by C++ name lookup and needs a
    // using-declaration to keep both callable on its own type.
    virtual void ApplyGameQuality() { ApplyGameQuality(ModelRoot()); }
    void ApplyGameQuality(Engine::GameObject* part);
    void SetShaderQuality(Engine::GameObject* part, EntityShader shaderType);
    void SetMatQualityLow(Engine::Renderer& renderer, bool qualityLow);

    // X-ray.
    bool isEnabledXRay() const;
    void SetIsEnabledXRay(bool value);
    // Passes changed = false, a plain re-check; OnIsEnabledXRayChanged passes true to tell the
    // same method that the switch has just flipped.
    void CheckXRayRenderEffect() { CheckXRayRenderEffect(ModelRoot(), false); }
    void CheckXRayRenderEffect(Engine::GameObject* part, bool changed);
    void OnIsLocalPlayerChanged() { ApplyGameQuality(); }
    void OnIsEnabledXRayChanged() { CheckXRayRenderEffect(ModelRoot(), true); }
    void OnIsShaderLODChanged() { ApplyShaderLOD(); }

    // Shadows.
    void SetShadowQuality(Engine::GameObject* part, EntityShadow shadowType);
    bool IfUseFakeShadow(EntityShadow shadowType) const;
    void SetFakeShadowScale(float scale);
    void SetFakeShadow() { SetFakeShadowScale(0); }
    void EnableFakeShadow(bool isEnable);
    void DestroyFakeShadow();
    static Engine::Bounds GetObjectBounds(Engine::GameObject& object);
    void SetModelShadowMode(Engine::ShadowCastingMode mode);
    virtual void SetPlayerShadowOff();
    virtual void SetPlayerShadowOnly();
    virtual void ResetPlayerShadowType();
    void SetShadowReceiveEnabled(bool enabled) { SetShadowReceiveEnabled(ModelRoot(), enabled); }
    void SetShadowReceiveEnabled(Engine::GameObject* part, bool enabled);
    void ApplyShadowReceive() { ApplyShadowReceive(ModelRoot()); }
    void ApplyShadowReceive(Engine::GameObject* part);

    static inline const std::string fakeShadowPath = "Effects/common/shadow.prefab";

    Engine::Ref<Quern::Entity::EntityController> entity;
    Engine::ShadowCastingMode shadowMode = Engine::ShadowCastingMode::On;
    float fakeShadowScale = 0;
    bool shadowReceiveEnabled = false;
    int wanderDestX = 0;
    int wanderDestY = 0;
    // How often InitAfterLoaded ran.
    int initCount = 0;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Never null, since it is the address of a reference. The component sits on the avatar clone
    // itself, so its own object is the model root.
    Engine::GameObject* ModelRoot() { return &GetGameObject(); }
    Engine::Routine CoFillParamList();
    bool Guarded(std::string_view param) const;
    // Calls the cached callback `field` of the bound table with (table, arg); false without a table.
    template <class A> bool CallTable(Engine::LuaFunction& cache, const char* field, A arg);
    void SetCastingMode(Engine::ShadowCastingMode mode);
    static Engine::Shader* CachedShader(Engine::Ref<Engine::Shader>& cache, std::string_view name);

    Engine::Ref<Engine::Animator> animator;
    int _modelId = 0;
    Engine::LuaTable luaTable;
    Engine::LuaFunction animEventEffectFunc;
    Engine::LuaFunction animEventScreenEffectFunc;
    bool effectFuncLooked = false;
    bool screenEffectFuncLooked = false;
    std::vector<std::string> _footStepClips;
    using SavedMaterials =
        std::vector<std::pair<Engine::Ref<Engine::Renderer>, std::vector<Engine::Ref<Engine::Material>>>>;
    // std::less<> allows a lookup with a string_view without building a string first. Renderers
    // and materials are held by Ref, so an entry can outlive the renderer it describes and has to
    // be tested before use.
    std::map<std::string, SavedMaterials, std::less<>> originalPartMaterialMap;
    std::vector<std::string> _animatorParamList;
    int _gender = 0;
    Engine::RoutineHandle paramRoutine;
    // Separate from the short switch to AlwaysAnimate that ModelLoadState makes during a rebind,
    // which restores the animator's mode by itself.
    Engine::AnimatorCullingMode oriCullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
    // A part can be deleted while it is hidden, so an entry may have become null by the time it is
    // read.
    std::vector<Engine::Ref<Engine::Renderer>> HideRenderer;
    WanderFunc wanderRunFunc;
    bool _isMatInstanced = false;
    bool _isLocalPlayer = false;
    bool _isEnabledXRay = false;
    bool _isShaderLODHigh = false;
    std::shared_ptr<Quern::LoaderBase> fakeShadowLoader;
    // X-ray materials this component made, freed with it.
    std::vector<std::shared_ptr<Engine::Material>> xrayMaterials;

    // One reference for the whole program rather than one per model; as a Ref it does not own the
    // shader.
    static inline Engine::Ref<Engine::Shader> shaderXRay;
};

} // namespace BrixFramework
