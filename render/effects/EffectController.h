#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayControl;

namespace Kits {
class Tweener;
}

namespace Quern::UI {
class UIModelMask;
}

namespace Engine {
class GameObject;
class LineRenderer;
class LuaValue;
class Transform;
} // namespace Engine

namespace BrixFramework {

// Mount points of an animation placement; EffectController::MOUNTMAP gives each one's bone path.
enum class MOUNTPOS {
    None,
    LeftHand,
    RightHand,
    LeftWeapon,
    RightWeapon,
    Head,
    Spine,
    LeftFoot,
    RightFoot,
    Chest,
    AxeST,
    SpineTwo
};
// How an effect is placed.
enum class MOUNTTYPE { Dynamic, StaticWorld, StaticLocal, WorldPoint, DynamicNoRotate };

// The component at the root of an effect instance: on its first activation it collects the parts, works
// out the length and hides them; turned on, it plays them at its quality level; once the length has run
// out it restores what users changed and returns the instance to the effect pool.
class EffectController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EffectController"; }

    float playDelay = 0;
    std::string effectPath;
    float lifeTime = 0;
    int renderQueue = 3000;
    int prefabLayer = -1;
    Engine::Ref<PlayControl> playControl;
    bool mountStatic = true;
    int mountType = 1;
    int mountPos = 0;
    Engine::Vector3 mountOffest;
    Engine::Vector3 mountRotate;
    static const std::vector<std::string> MOUNTMAP;
    float start = 0;
    bool turnOn = false;
    bool despawnWhenEnd = false;
    bool initFlag = false;
    bool preInit = false;
    int awakenTime = 0;
    int qualityLevel = 0;
    int forceQualityLevel = -1;
    int effectLayer = -1;
    int distortionFXLayer = -1;
    int exSortingOrder = 0;
    bool HasDistortionEffect = false;
    bool isScaled = false;
    std::string mount;
    int mode = 0;
    Engine::Vector3 startPos;
    Engine::Vector3 endPos;
    float curveHeight = 0;
    float curveRadian = 0;
    Engine::Ref<Engine::Transform> linkNodeStart;
    Engine::Ref<Engine::Transform> linkNodeEnd;
    Engine::Ref<Engine::LineRenderer> linkRender;
    Engine::Ref<Engine::GameObject> modelObject;
    Engine::Ref<Engine::GameObject> slotObject;
    std::shared_ptr<Kits::Tweener> modelRaiseSeq;
    // The UI stencil mask this controller added; one the template carries is not touched.
    Engine::Ref<Quern::UI::UIModelMask> uiModelMaskComp;

    float length() const { return length_; }
    void SetLength(float value) { length_ = value; }
    float loopTimes() const { return loops; }
    // Repeats the effect: the length becomes the current length times `value` for this use.
    void SetLoopTimes(float value);
    // Counts the spawns of this instance, so holders can tell a reused instance from theirs.
    int Generation() const { return generation; }

    void TurnOn();
    void _playTheEffect() { TurnOn(); }
    void Play();
    void TurnOff();
    void Stop();
    // Stops, restores scale, quality, layers, sorting order and time scale, and goes back to the pool.
    void TurnOffAndDespawn();
    float ParticleSystemLength() const;
    void SetLayer(int id);
    void SetLayerByName(std::string_view name);
    int GetLayer() const;
    void ScaleTheEffect(float x, float y, float z);
    void RestScale();
    void SetRenderQueue();
    void AdaptToGameQuality();
    void SetForceQualityLevel(int level);
    void ClearForceQualityLevel();
    void SetSortingOrder(int order);
    void ResetSortingOrder();
    void AddUIModelMask();
    void ClearUIModelMask();
    // Hangs the model on the child "Slot" at height startPosY and raises the slot to endPosY. The rise
    // always takes six seconds; a missing model or a duration of 0 or less does nothing.
    void SetPlayWithModelEffect(Engine::GameObject* model, float startPosY, float endPosY, float duration);
    // Stops the raise where it is and lets the model go, keeping its world pose.
    void ClearModelEffect();
    // Completes the raises of every effect.
    static void WithModelEffectForceToEnd();
    // Sets one of length, loopTimes, mount, mode, startPos, endPos, curveHeight and curveRadian by name;
    // other keys are ignored. A value of the wrong kind fails with an error.
    void SetParam(std::string_view key, const Engine::LuaValue& value);

    // Placement, before TurnOn. A mount is a slash path under the target; one that finds nothing is the
    // target itself.
    static Engine::Transform* _getMountTransform(Engine::Transform* target, std::string_view mount);
    static Engine::Vector3 _getMountPos(Engine::Transform* target, std::string_view mount);
    void SetNormalEffect(Engine::GameObject* target, std::string_view mount, Engine::Vector3 offset,
                         Engine::Vector3 rotate, int type);
    // By the template's own mount settings.
    void SetAnimationEffect(Engine::Transform* target);
    void SetFreedomEffect(Engine::Vector3 position, Engine::Vector3 rotate);
    void DetachParent();
    // Flies from the start mount of `selfObj` to the end mount of `targetObj` in `flyTime` seconds.
    void SetFlyEffect(Engine::GameObject* selfObj, Engine::GameObject* targetObj, std::string_view startMount,
                      std::string_view endMount, float height, float radian, float flyTime);
    // A line between the same mount of two objects, drawn by the line renderer on the effect's root.
    void SetLinkEffect(Engine::GameObject* startObj, Engine::GameObject* endObj, std::string_view mountPath);
    Engine::Vector3 calcFlyPosition() const;
    void calcLinkPosition();

    static void RegisterFields();
    // The world position of a battle-grid cell (1-based column and row), set by the battle helper that owns
    // the grid; the origin without one.
    static inline Engine::Vector3 (*gridPosition)(int x, int y) = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Init();
    void CheckHasDistortionEffect();
    void MountUnder(Engine::Transform& at, Engine::Vector3 offset, Engine::Vector3 rotate, bool detach);

    // This instance holds one reference on the stack's distortion count (taken when enabled).
    bool holdsDistortionRef = false;
    float length_ = 0;
    // The length the creation step worked out; each end restores it.
    float baseLength = 0;
    float loops = 1;
    int generation = 0;
};

} // namespace BrixFramework
