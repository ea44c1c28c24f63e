#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "ui/GameObjStartTime.h"

#include <deque>

// Shows a short click effect where a finger lands and a trailing effect that follows a held finger, for
// every touch on the UI. Times are unscaled real seconds since start.
class UIUpdateClick : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIUpdateClick"; }

    // Templates (or scene objects) copied for the effects.
    Engine::Ref<Engine::Object> ClickEffect;
    Engine::Ref<Engine::Object> TrailerEffect;
    float ClickEffectDuration = 1;
    float TrailerEffectDelay = 0.15f;
    int MaxClickEffect = 2;

    const std::deque<GameObjStartTime>& ClickQueue() const { return lruCache; }
    Engine::GameObject* TrailerEffectObj() const { return trailerEffectObj.Get(); }

    static void RegisterFields();

protected:
    void Awake() override;
    void Update() override;

private:
    static Engine::Vector2 GetTouchPos();
    static Engine::Vector3 TouchWorldPoint();
    void TouchDown(Engine::Vector3 worldPos);
    void TouchUp();
    void processClickQueue();
    Engine::GameObject* getClickEffectObj();
    // A copy of `original` under this object; null when it is neither a template nor a scene object.
    Engine::GameObject* Spawn(Engine::Object* original);

    std::deque<GameObjStartTime> lruCache;
    bool isTouching = false;
    Engine::Ref<Engine::GameObject> trailerEffectObj;
    float TrailerStartTime = -1;
};
