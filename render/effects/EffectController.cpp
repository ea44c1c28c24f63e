/*
 * Runs one reusable effect: it readies the object, mounts or moves it, ends it when its time is up
 * and hands it back to EffectFactory. Awake prepares the PlayControl and works out the natural
 * length; a caller then picks a placement (mounted, flying or linked) and calls TurnOn, which
 * stamps the start time that Update and calcFlyPosition measure from. Update moves flying and
 * linked effects and compares the elapsed time with length_. TurnOffAndDespawn undoes what the
 * last user changed, so a new per-use setting needs its reset there too.
 */
#include "render/effects/EffectController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/script/LuaValue.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/TimeLine.h"
#include "kits/Tween.h"
#include "kits/Tweener.h"
#include "render/effects/EffectFactory.h"
#include "render/effects/PlayControl.h"
#include "render/effects/UIModelMask.h"
#include "render/postfx/PostProcessingBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace BrixFramework {

namespace {

// Visits t itself even when it is inactive, then goes down only through children that are active
// themselves; an inactive child hides its whole subtree from fn.
template <class Fn> void ForActiveHierarchy(Engine::Transform& t, const Fn& fn) {
    fn(t);
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.GetChild(i);
        if (child.GetGameObject().ActiveSelf()) {
            ForActiveHierarchy(child, fn);
        }
    }
}

double Number(const Engine::LuaValue& value, std::string_view key) {
    if (const double* d = value.AsNumber()) {
        return *d;
    }
    throw std::invalid_argument("SetParam: " + std::string(key) + " needs a number");
}

// A table with numbers x, y and z; its fields are read raw so that no script code runs.
Engine::Vector3 Vector(const Engine::LuaValue& value, std::string_view key) {
    const Engine::LuaRef* ref = value.AsRef();
    lua_State* L = ref != nullptr ? ref->State() : nullptr;
    bool ok = L != nullptr;
    Engine::Vector3 v;
    if (ok) {
        ref->Push(L);
        ok = lua_istable(L, -1);
        // The table sits on top of the stack; the pushed key moves it to -2, lua_rawget replaces
        // the key with the value, and the pop brings the table back to the top for the next axis.
        for (auto [name, axis] : {std::pair{"x", &v.x}, std::pair{"y", &v.y}, std::pair{"z", &v.z}}) {
            if (!ok) {
                break;
            }
            lua_pushstring(L, name);
            lua_rawget(L, -2);
            // Compares the type because lua_isnumber would also accept a numeric string such as
            // "1".
            ok = lua_type(L, -1) == LUA_TNUMBER;
            *axis = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    if (!ok) {
        throw std::invalid_argument("SetParam: " + std::string(key) + " needs a Vector3");
    }
    return v;
}

} // namespace

// Init has to run before the length is worked out, since the particle length comes from the
// PlayControl it sets up. With lifeTime 5 and particles of 3 seconds the length is 3; without a
// particle length it is 5; with lifeTime 0 the particle length alone counts. The layer ids are
// looked up first because CheckHasDistortionEffect needs them.
void EffectController::Awake() {
    effectLayer = Engine::LayerMask::NameToLayer("Effect");
    distortionFXLayer = Engine::LayerMask::NameToLayer("DistortionFX");
    Init();
    CheckHasDistortionEffect();
    const float p = ParticleSystemLength();
    if (lifeTime > 0) {
        length_ = p > 0 ? std::min(lifeTime, p) : lifeTime;
    } else {
        length_ = p;
    }
    baseLength = length_;
    loops = 1;
    turnOn = false;
    Stop();
}

void EffectController::Init() {
    if (initFlag) {
        return;
    }
    despawnWhenEnd = true;
    initFlag = true;
    prefabLayer = GetGameObject().Layer();
    if (!mountStatic) {
        mountType = 0;
    }
    auto& control = GetGameObject().GetOrAddComponent<PlayControl>();
    playControl = &control;
    control.playDelay = playDelay;
    control.Init();
    SetRenderQueue();
    AdaptToGameQuality();
    turnOn = false;
}

// Marks the effect when a renderer's shared material has a shader with PostProcessDistortion in
// its name, and moves such renderers to the distortion layer. OnEnable reads the mark to decide
// whether to take a reference.
void EffectController::CheckHasDistortionEffect() {
    HasDistortionEffect = false;
    for (Engine::Renderer* r : GetGameObject().GetComponentsInChildren<Engine::Renderer>(true)) {
        const Engine::Material* m = r->SharedMaterial();
        const Engine::Shader* shader = m != nullptr ? m->GetShader() : nullptr;
        if (shader != nullptr && shader->Name().find("PostProcessDistortion") != std::string::npos) {
            HasDistortionEffect = true;
            // A missing layer moves nothing.
            if (distortionFXLayer >= 0) {
                r->GetGameObject().SetLayer(distortionFXLayer);
            }
        }
    }
}

void EffectController::OnEnable() {
    ++generation;
    // holdsDistortionRef, not HasDistortionEffect, decides in OnDisable whether to give the
    // reference back, so a change of HasDistortionEffect in between can't unbalance the shared
    // count.
    if (HasDistortionEffect && !holdsDistortionRef) {
        holdsDistortionRef = true;
        PostProcessing::PostProcessingBehaviour::IncRefDistortion();
    }
}

void EffectController::OnDisable() {
    if (holdsDistortionRef) {
        holdsDistortionRef = false;
        PostProcessing::PostProcessingBehaviour::DecRefDistortion();
    }
}

void EffectController::Update() {
    if (turnOn && mode == 2) {
        calcLinkPosition();
    } else if (turnOn && mode == 1) {
        const Engine::Vector3 p = calcFlyPosition();
        Engine::Transform& t = GetTransform();
        // Turns towards the next point before moving there; without movement the rotation stays,
        // as a zero vector has no direction.
        if (const Engine::Vector3 d = p - t.Position(); Engine::Vector3::Dot(d, d) > 0) {
            t.SetRotation(Engine::Quaternion::LookRotation(d));
        }
        t.SetPosition(p);
    }
    // Checked after the move, so a flight is placed at its end point before it stops. A length of
    // 0 or less never ends here and needs an explicit turn-off.
    if (turnOn && length_ > 0 && Engine::Time::TimeSinceStart() - start > length_) {
        if (despawnWhenEnd) {
            TurnOffAndDespawn();
        } else {
            turnOn = false;
            Stop();
        }
    }
}

void EffectController::SetLoopTimes(float value) {
    loops = value;
    length_ *= value;
}

void EffectController::TurnOn() {
    turnOn = true;
    // Restarts the clock, so a second TurnOn gives the effect its full length again.
    start = Engine::Time::TimeSinceStart();
    Play();
}

void EffectController::Play() {
    if (PlayControl* c = playControl.Get()) {
        c->setQuality(qualityLevel);
        c->Play();
    }
}

void EffectController::TurnOff() {
    turnOn = false;
    Stop();
}

void EffectController::Stop() {
    if (PlayControl* c = playControl.Get()) {
        c->Stop();
    }
}

void EffectController::TurnOffAndDespawn() {
    turnOn = false;
    Stop();
    RestScale();
    ClearForceQualityLevel();
    if (prefabLayer != -1) {
        SetLayer(prefabLayer);
    }
    if (exSortingOrder != 0) {
        SetSortingOrder(0);
    }
    ClearUIModelMask();
    ForActiveHierarchy(GetTransform(), [](Engine::Transform& t) {
        // Takes the time lines out of the factory's scaling and back to normal speed, so that the
        // next use doesn't start slowed or sped up.
        for (Kits::TimeLine* tl : t.GetGameObject().GetComponents<Kits::TimeLine>()) {
            EffectFactory::RemoveFromScaleDict(*tl);
            tl->SetIndividualTimeScale(1);
        }
    });
    // Each use starts from the creation-time length, whatever loops or scales the last user applied.
    length_ = baseLength;
    loops = 1;
    // Comes last, because after this the object is in the factory's hands and the resets above
    // must be done.
    EffectFactory::ReleaseEffect(this);
}

float EffectController::ParticleSystemLength() const {
    const PlayControl* c = playControl.Get();
    return c != nullptr ? c->ParticleSystemLength() : 0;
}

// For an id from 0 to 31 the root gets the layer, and what follows depends on the id. With an
// ordinary layer only active objects on the Effect layer go along, so parts on other layers stay.
// With Effect or DistortionFX the active objects move except those already on one of the two,
// which keeps distortion parts on their own layer.
void EffectController::SetLayer(int id) {
    if (id < 0 || id > 31) {
        return;
    }
    GetGameObject().SetLayer(id);
    const bool special = id == effectLayer || id == distortionFXLayer;
    ForActiveHierarchy(GetTransform(), [&](Engine::Transform& t) {
        Engine::GameObject& go = t.GetGameObject();
        const int layer = go.Layer();
        if (!special) {
            if (layer == effectLayer && effectLayer >= 0) {
                go.SetLayer(id);
            }
        } else if (layer != effectLayer && layer != distortionFXLayer) {
            go.SetLayer(id);
        }
    });
}

void EffectController::SetLayerByName(std::string_view name) {
    SetLayer(Engine::LayerMask::NameToLayer(name));
}

int EffectController::GetLayer() const {
    return GetGameObject().Layer();
}

void EffectController::ScaleTheEffect(float x, float y, float z) {
    GetTransform().SetLocalScale({x, y, z});
    for (Engine::ParticleSystem* ps : GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        ps->main.scalingMode = Engine::ParticleSystemScalingMode::Hierarchy;
    }
    isScaled = true;
}

void EffectController::RestScale() {
    if (isScaled) {
        GetTransform().SetLocalScale(Engine::Vector3::One());
        isScaled = false;
    }
}

void EffectController::SetRenderQueue() {
    PlayControl* c = playControl.Get();
    // 3000 counts as unset: the materials keep the queue they have.
    if (renderQueue == 3000 || c == nullptr) {
        return;
    }
    for (auto& r : c->childMeshList) {
        if (Engine::Material* m = r ? r->GetMaterial() : nullptr) {
            m->SetRenderQueue(renderQueue);
        }
    }
}

void EffectController::AdaptToGameQuality() {
    // A forced level wins over the game's setting; -1 stands for none.
    qualityLevel = forceQualityLevel != -1 ? forceQualityLevel : GameQualitySettings::qualityLevel();
}

void EffectController::SetForceQualityLevel(int level) {
    qualityLevel = level;
    forceQualityLevel = level;
}

void EffectController::ClearForceQualityLevel() {
    forceQualityLevel = -1;
    qualityLevel = GameQualitySettings::qualityLevel();
}

void EffectController::SetSortingOrder(int order) {
    PlayControl* c = playControl.Get();
    if (c == nullptr) {
        return;
    }
    for (auto& r : c->childMeshList) {
        if (r) {
            // Adds just the difference to the last offset, so each renderer keeps its own base
            // order: a base of 2 goes to 12 with order 10, and to 7 with a later order of 5.
            r->sortingOrder += order - exSortingOrder;
        }
    }
    // Must follow the loop, which needs the old value; a later SetSortingOrder(0) then takes the
    // offset off again.
    exSortingOrder = order;
}

void EffectController::ResetSortingOrder() {
    if (exSortingOrder != 0) {
        SetSortingOrder(0);
    }
}

void EffectController::AddUIModelMask() {
    // Adds a mask only when the object has none. For a mask that was already there uiModelMaskComp
    // stays empty, so ClearUIModelMask leaves that one alone.
    if (!uiModelMaskComp && GetGameObject().GetComponent<Quern::UI::UIModelMask>() == nullptr) {
        uiModelMaskComp = &GetGameObject().AddComponent<Quern::UI::UIModelMask>();
    }
    if (Quern::UI::UIModelMask* mask = uiModelMaskComp.Get()) {
        mask->SetEnabled(true);
    }
}

void EffectController::ClearUIModelMask() {
    if (Quern::UI::UIModelMask* mask = uiModelMaskComp.Get()) {
        mask->SetEnabled(false);
    }
}

void EffectController::SetPlayWithModelEffect(Engine::GameObject* model, float startPosY, float endPosY,
                                              float duration) {
    if (model == nullptr || duration <= 0) {
        return;
    }
    // The slot is made once and reused. The model hangs under it, so raising the slot lifts the
    // model while the model's own local position stays zero.
    if (!slotObject) {
        Engine::GameObject& slot = Engine::GameObject::Create("Slot");
        Engine::Transform& t = slot.GetTransform();
        t.SetParent(&GetTransform(), false);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(Engine::Quaternion::Identity());
        t.SetLocalScale(Engine::Vector3::One());
        slotObject = &slot;
    }
    Engine::Transform& slot = slotObject->GetTransform();
    slot.SetLocalPosition({0, startPosY, 0});
    modelObject = model;
    Engine::Transform& m = model->GetTransform();
    m.SetParent(&slot, false);
    m.SetLocalPosition({0, 0, 0});
    m.SetLocalRotation(Engine::Quaternion::Identity());
    // The old tween has to stop first, or two would move the same slot.
    if (modelRaiseSeq) {
        modelRaiseSeq->Kill();
    }
    modelRaiseSeq = Kits::Tween::LocalMove(slot, {0, endPosY, 0}, 6);
    modelRaiseSeq->SetId("modelRaise");
}

void EffectController::ClearModelEffect() {
    if (modelRaiseSeq) {
        modelRaiseSeq->Kill();
        modelRaiseSeq.reset();
    }
    if (Engine::GameObject* model = modelObject.Get()) {
        // Only lets go of the model: it is detached and keeps its place in the world, not
        // destroyed.
        model->GetTransform().SetParent(nullptr, true);
    }
    modelObject = nullptr;
}

void EffectController::WithModelEffectForceToEnd() {
    Kits::Tween::Kill("modelRaise", true);
}

// Sets one field by its script name. An unknown key is ignored, while a known key with the wrong
// kind of value throws std::invalid_argument before the field changes.
void EffectController::SetParam(std::string_view key, const Engine::LuaValue& value) {
    if (key == "length") {
        // Stored as given, so length has to come before loopTimes: 2 and then 3 gives 6 seconds,
        // while the other order ends at 2.
        length_ = static_cast<float>(Number(value, key));
    } else if (key == "loopTimes") {
        SetLoopTimes(static_cast<float>(Number(value, key)));
    } else if (key == "curveHeight") {
        curveHeight = static_cast<float>(Number(value, key));
    } else if (key == "curveRadian") {
        curveRadian = static_cast<float>(Number(value, key));
    } else if (key == "mode") {
        const double n = Number(value, key);
        // The range test comes before the cast, since converting a double outside int's range is
        // undefined. NaN is refused as well, being unequal to itself.
        if (n != std::trunc(n) || n < INT32_MIN || n > INT32_MAX) {
            throw std::invalid_argument("SetParam: mode needs a whole number");
        }
        mode = static_cast<int>(n);
    } else if (key == "mount") {
        const std::string* text = value.AsString();
        if (text == nullptr) {
            throw std::invalid_argument("SetParam: mount needs a string");
        }
        mount = *text;
    } else if (key == "startPos") {
        startPos = Vector(value, key);
    } else if (key == "endPos") {
        endPos = Vector(value, key);
    }
}

// Bone paths below a target's transform, indexed by mountPos. Entry 0 is empty and means the
// target itself; the order matters because components store the index, not the path.
std::vector<std::string> EffectController::MOUNTMAP = {"",
                                                       "Bip001 L Hand/ST_LHand",
                                                       "Bip001 R Hand/ST_RHand",
                                                       "Bip001 Prop_L",
                                                       "Bip001 Prop_R",
                                                       "Bip001 Head",
                                                       "Bip001 Spine",
                                                       "Bip001 L Foot",
                                                       "Bip001 R Foot",
                                                       "Bip001 Spine/ST_Chest",
                                                       "Bip001 Prop_R/ST_AxeEffect",
                                                       "Bip001 Spine1"};

// Falls back to the target for an empty path or a bone that isn't found, so the result is null
// only when the target is.
Engine::Transform* EffectController::_getMountTransform(Engine::Transform* target,
                                                        std::string_view mountPath) {
    if (target == nullptr || mountPath.empty()) {
        return target;
    }
    Engine::Transform* found = target->Find(mountPath);
    return found != nullptr ? found : target;
}

Engine::Vector3 EffectController::_getMountPos(Engine::Transform* target, std::string_view mountPath) {
    Engine::Transform* t = _getMountTransform(target, mountPath);
    return t != nullptr ? t->Position() : Engine::Vector3::Zero();
}

// Offset and rotation count in the mount's local space. With detach the parent serves just to work
// out the world pose.
void EffectController::MountUnder(Engine::Transform& at, Engine::Vector3 offset, Engine::Vector3 rotate,
                                  bool detach) {
    Engine::Transform& self = GetTransform();
    self.SetParent(&at, false);
    self.SetLocalPosition(offset);
    self.SetLocalEulerAngles(rotate);
    if (detach) {
        // Stays where the mount was.
        self.SetParent(nullptr, true);
    }
}

void EffectController::SetNormalEffect(Engine::GameObject* target, std::string_view mountPath,
                                       Engine::Vector3 offset, Engine::Vector3 rotate, int type) {
    // Clears a flying or linking mode left by an earlier use, which Update would otherwise go on
    // following.
    mode = 0;
    Engine::Transform& self = GetTransform();
    Engine::Transform* targetT = target != nullptr ? &target->GetTransform() : nullptr;
    Engine::Transform* at = _getMountTransform(targetT, mountPath);
    switch (static_cast<MOUNTTYPE>(type)) {
    case MOUNTTYPE::Dynamic:
    case MOUNTTYPE::StaticLocal:
        if (at != nullptr) {
            MountUnder(*at, offset, rotate, static_cast<MOUNTTYPE>(type) == MOUNTTYPE::StaticLocal);
        }
        break;
    case MOUNTTYPE::StaticWorld:
        if (targetT != nullptr) {
            self.SetPosition((mountPath.empty() ? targetT->Position() : _getMountPos(targetT, mountPath)) +
                             offset);
            self.SetRotation(targetT->Rotation());
        }
        break;
    case MOUNTTYPE::WorldPoint: {
        // Cells count from 1: an offset below 1 names no cell, and the effect stays where it is.
        const int x = static_cast<int>(offset.x), y = static_cast<int>(offset.y);
        if (x >= 1 && y >= 1) {
            // For this type offset carries a grid cell, cut to whole numbers: 3.7 and 2 name cell
            // (3, 2). Without a gridPosition hook the effect goes to the world origin.
            self.SetPosition(gridPosition != nullptr ? gridPosition(x, y) : Engine::Vector3::Zero());
        }
        self.SetLocalEulerAngles(rotate);
    } break;
    case MOUNTTYPE::DynamicNoRotate:
        if (at != nullptr) {
            self.SetPosition(at->Position() + offset);
            self.SetRotation(Engine::Quaternion::Identity());
        }
        break;
    default:
        break;
    }
    // A scale given by ScaleTheEffect survives mounting; any other goes back to 1.
    if (!isScaled) {
        self.SetLocalScale(Engine::Vector3::One());
    }
}

// Mounts by the component's stored mount fields instead of arguments. An index outside MOUNTMAP
// counts as the empty path, and a mount type without a case here leaves the pose alone.
void EffectController::SetAnimationEffect(Engine::Transform* target) {
    mode = 0;
    Engine::Transform& self = GetTransform();
    const std::string_view bone = mountPos >= 0 && mountPos < static_cast<int>(MOUNTMAP.size())
                                      ? std::string_view(MOUNTMAP[mountPos])
                                      : "";
    Engine::Transform* at = _getMountTransform(target, bone);
    if (at != nullptr) {
        switch (static_cast<MOUNTTYPE>(mountType)) {
        case MOUNTTYPE::Dynamic:
        case MOUNTTYPE::StaticLocal:
            MountUnder(*at, mountOffest, mountRotate,
                       static_cast<MOUNTTYPE>(mountType) == MOUNTTYPE::StaticLocal);
            break;
        case MOUNTTYPE::StaticWorld:
            self.SetPosition((mountPos == 0 ? target->Position() : at->Position()) + mountOffest);
            self.SetRotation(target->Rotation());
            break;
        default:
            break;
        }
    }
    if (!isScaled) {
        self.SetLocalScale(Engine::Vector3::One());
    }
}

void EffectController::SetFreedomEffect(Engine::Vector3 position, Engine::Vector3 rotate) {
    GetTransform().SetPosition(position);
    GetTransform().SetEulerAngles(rotate);
}

void EffectController::DetachParent() {
    GetTransform().SetParent(nullptr, true);
}

// Sets up the path but doesn't start it: progress counts from the last TurnOn. Both end points are
// read once here, so later moves of the two objects don't change the path. flyTime replaces
// length_, so Update ends the effect when it arrives.
void EffectController::SetFlyEffect(Engine::GameObject* selfObj, Engine::GameObject* targetObj,
                                    std::string_view startMount, std::string_view endMount, float height,
                                    float radian, float flyTime) {
    mode = 1;
    Engine::Transform* from = selfObj != nullptr ? &selfObj->GetTransform() : nullptr;
    startPos = _getMountPos(from, startMount);
    endPos = _getMountPos(targetObj != nullptr ? &targetObj->GetTransform() : nullptr, endMount);
    curveHeight = height;
    curveRadian = radian;
    length_ = flyTime;
    GetTransform().SetPosition(startPos);
    if (from != nullptr) {
        GetTransform().SetRotation(from->Rotation());
    }
}

Engine::Vector3 EffectController::calcFlyPosition() const {
    // A flight without time is at its end; a negative radian counts as a straight line.
    const float t =
        length_ > 0 ? std::clamp((Engine::Time::TimeSinceStart() - start) / length_, 0.0f, 1.0f) : 1.0f;
    Engine::Vector3 p = startPos * (1 - t) + endPos * t;
    if (curveRadian > 0) {
        const double a = std::pow(static_cast<double>(curveRadian), 0.2);
        // t - t * t is 0 at both ends and 0.25 halfway, so the lift vanishes at start and end.
        // With curveHeight 4, a curveRadian of 1 makes the exponent 1 and lifts the midpoint by 1;
        // a curveRadian of 32 makes a 2 and the exponent 0.5, which lifts it by 2.
        const auto h = static_cast<float>(std::pow(static_cast<double>(t - t * t), 1.0 / a));
        p = p + Engine::Vector3::Up() * (curveHeight * h);
    }
    return p;
}

void EffectController::SetLinkEffect(Engine::GameObject* startObj, Engine::GameObject* endObj,
                                     std::string_view mountPath) {
    mode = 2;
    linkNodeStart = _getMountTransform(startObj != nullptr ? &startObj->GetTransform() : nullptr, mountPath);
    linkNodeEnd = _getMountTransform(endObj != nullptr ? &endObj->GetTransform() : nullptr, mountPath);
    linkRender = GetGameObject().GetComponent<Engine::LineRenderer>();
    if (Engine::LineRenderer* line = linkRender.Get()) {
        // calcLinkPosition writes world positions, so the line must not take them as local ones.
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        calcLinkPosition();
    }
}

void EffectController::calcLinkPosition() {
    Engine::LineRenderer* line = linkRender.Get();
    // A link node can go away while the effect runs; the line then keeps its last points.
    if (line != nullptr && linkNodeStart && linkNodeEnd) {
        line->SetPosition(0, linkNodeStart->Position());
        line->SetPosition(1, linkNodeEnd->Position());
    }
}

void EffectController::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // The registry itself tells whether this ran before, so a second call adds nothing.
    if (R::Find("EffectController") != nullptr) {
        return;
    }
    PlayControl::RegisterFields();
    R::Type& type = R::RegisterType<EffectController>("EffectController");
    R::AddField(type, "playDelay", &EffectController::playDelay);
    R::AddField(type, "effectPath", &EffectController::effectPath);
    R::AddField(type, "lifeTime", &EffectController::lifeTime);
    R::AddField(type, "renderQueue", &EffectController::renderQueue);
    R::AddField(type, "mountStatic", &EffectController::mountStatic);
    R::AddField(type, "mountType", &EffectController::mountType);
    R::AddField(type, "mountPos", &EffectController::mountPos);
    R::AddField(type, "mountOffest", &EffectController::mountOffest);
    R::AddField(type, "mountRotate", &EffectController::mountRotate);
}

} // namespace BrixFramework
