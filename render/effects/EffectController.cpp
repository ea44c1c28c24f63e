#include "render/effects/EffectController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/script/LuaValue.h"
#include "kits/TimeLine.h"
#include "render/effects/EffectFactory.h"
#include "render/effects/PlayControl.h"
#include "scripthost/GameQualitySettings.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace BrixFramework {

namespace {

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

} // namespace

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
}

void EffectController::Update() {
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
    ForActiveHierarchy(GetTransform(), [](Engine::Transform& t) {
        for (Kits::TimeLine* tl : t.GetGameObject().GetComponents<Kits::TimeLine>()) {
            EffectFactory::RemoveFromScaleDict(*tl);
            tl->SetIndividualTimeScale(1);
        }
    });
    // Each use starts from the creation-time length, whatever loops or scales the last user applied.
    length_ = baseLength;
    loops = 1;
    EffectFactory::ReleaseEffect(this);
}

float EffectController::ParticleSystemLength() const {
    const PlayControl* c = playControl.Get();
    return c != nullptr ? c->ParticleSystemLength() : 0;
}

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
            r->sortingOrder += order - exSortingOrder;
        }
    }
    exSortingOrder = order;
}

void EffectController::ResetSortingOrder() {
    if (exSortingOrder != 0) {
        SetSortingOrder(0);
    }
}

void EffectController::SetParam(std::string_view key, const Engine::LuaValue& value) {
    if (key == "length") {
        length_ = static_cast<float>(Number(value, key));
    } else if (key == "loopTimes") {
        SetLoopTimes(static_cast<float>(Number(value, key)));
    } else if (key == "mode") {
        const double n = Number(value, key);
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
    }
}

void EffectController::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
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
}

} // namespace BrixFramework
