/*
 * Shows a short effect where a touch begins and a trailing effect that follows the finger after a
 * delay. Update compares the touch state with the last frame's, calls TouchDown or TouchUp on a
 * change, then starts or moves the trailer and hides click effects whose time is up. Click effects
 * come from a pool of at most MaxClickEffect copies, kept in order of use with the oldest in
 * front. Times are in real time since startup, and -1 means that nothing is pending.
 */
#include "ui/UIUpdateClick.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/UIModule.h"

#include <optional>

void UIUpdateClick::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIUpdateClick") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIUpdateClick>("UIUpdateClick");
    R::AddReference(type, "ClickEffect", &UIUpdateClick::ClickEffect);
    R::AddReference(type, "TrailerEffect", &UIUpdateClick::TrailerEffect);
    R::AddField(type, "ClickEffectDuration", &UIUpdateClick::ClickEffectDuration);
    R::AddField(type, "TrailerEffectDelay", &UIUpdateClick::TrailerEffectDelay);
    R::AddField(type, "MaxClickEffect", &UIUpdateClick::MaxClickEffect);
}

void UIUpdateClick::Awake() {
    lruCache.clear();
    if (TrailerEffect) {
        if (Engine::GameObject* trailer = Spawn(TrailerEffect.Get())) {
            trailer->GetTransform().SetLocalScale(Engine::Vector3::One());
            // The single trailer copy stays hidden until a touch has lasted long enough.
            trailer->SetActive(false);
            trailerEffectObj = trailer;
        }
    }
}

// Accepts either a template or a plain game object and places the copy under this object; anything
// else, null included, gives null.
Engine::GameObject* UIUpdateClick::Spawn(Engine::Object* original) {
    Engine::Transform* parent = &GetTransform();
    if (auto* tmpl = dynamic_cast<Engine::Template*>(original)) {
        return &tmpl->Instantiate(parent);
    }
    if (auto* go = dynamic_cast<Engine::GameObject*>(original)) {
        return &Engine::Template::Instantiate(*go, parent);
    }
    return nullptr;
}

void UIUpdateClick::Update() {
    const bool touching = Engine::Input::TouchCount() > 0;
    // Keeps the point worked out for TouchDown, so the trailer can use it in the same frame
    // without a second conversion.
    std::optional<Engine::Vector3> point;
    // Only the change between no touch and some touch counts, so a second finger added to the
    // first starts no new effect.
    if (touching != isTouching) {
        isTouching = touching;
        if (touching) {
            point = TouchWorldPoint();
            TouchDown(*point);
        } else {
            TouchUp();
        }
    }
    const float now = Engine::Time::RealtimeSinceStartup();
    Engine::GameObject* trailer = trailerEffectObj.Get();
    // With a delay of 0.2, a touch at 10.0 sets 10.2 and the first Update past that shows the
    // trailer.
    if (TrailerStartTime > 0 && TrailerStartTime < now && trailer != nullptr) {
        if (!trailer->ActiveSelf()) {
            trailer->SetActive(true);
        }
        TrailerStartTime = -1;
    }
    // Runs after the activation above, so the trailer is moved to the finger in the very frame it
    // appears.
    if (trailer != nullptr && touching && trailer->ActiveSelf()) {
        trailer->GetTransform().SetPosition(point ? *point : TouchWorldPoint());
    }
    processClickQueue();
}

Engine::Vector2 UIUpdateClick::GetTouchPos() {
    return Engine::Input::TouchCount() > 0 ? Engine::Input::GetTouch(0).position
                                           : Engine::Input::MousePosition();
}

Engine::Vector3 UIUpdateClick::TouchWorldPoint() {
    const Engine::Vector2 screen = GetTouchPos();
    Engine::Camera* camera = Quern::UI::UIModule::Get2DCamera();
    // Without a 2D camera the screen coordinates themselves serve as the position.
    return camera != nullptr ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                             : Engine::Vector3{screen.x, screen.y, 0};
}

void UIUpdateClick::TouchDown(Engine::Vector3 worldPos) {
    if (Engine::GameObject* effect = getClickEffectObj()) {
        effect->GetTransform().SetPosition(worldPos);
    }
    if (trailerEffectObj) {
        TrailerStartTime = Engine::Time::RealtimeSinceStartup() + TrailerEffectDelay;
    }
}

void UIUpdateClick::TouchUp() {
    if (Engine::GameObject* trailer = trailerEffectObj.Get()) {
        if (trailer->ActiveSelf()) {
            trailer->SetActive(false);
        }
        // Cancels a start still waiting, so a tap shorter than the delay never shows the trailer.
        TrailerStartTime = -1;
    }
}

Engine::GameObject* UIUpdateClick::getClickEffectObj() {
    if (!ClickEffect) {
        return nullptr;
    }
    const float now = Engine::Time::RealtimeSinceStartup();
    std::optional<GameObjStartTime> record;
    // New copies are made until the pool is full, even if earlier ones are idle: with a maximum of
    // 3, clicks 1 to 3 spawn and click 4 takes over the copy of click 1.
    if (static_cast<int>(lruCache.size()) < MaxClickEffect) {
        record.emplace(Spawn(ClickEffect.Get()), now + ClickEffectDuration);
    } else if (!lruCache.empty()) {
        record.emplace(std::move(lruCache.front()));
        lruCache.pop_front();
        record->stopTime = now + ClickEffectDuration;
        // A copy still showing from its earlier click is switched off first, so that the
        // activation below is a real restart.
        if (record->go && record->go->ActiveSelf()) {
            record->go->SetActive(false);
        }
        // A copy destroyed elsewhere is replaced rather than reused.
        if (!record->go) {
            record->go = Spawn(ClickEffect.Get());
        }
    }
    // Reached with a maximum of 0 and an empty pool, or when spawning failed; a failed record is
    // dropped, not stored.
    if (!record || !record->go) {
        return nullptr;
    }
    Engine::GameObject* copy = record->go.Get();
    // Goes to the back as the most recently used; the pointer was taken before, as the move gives
    // the record away.
    lruCache.push_back(std::move(*record));
    copy->GetTransform().SetLocalScale(Engine::Vector3::One());
    copy->SetActive(true);
    return copy;
}

void UIUpdateClick::processClickQueue() {
    const float now = Engine::Time::RealtimeSinceStartup();
    for (GameObjStartTime& record : lruCache) {
        if (record.stopTime > 0 && record.stopTime < now) {
            if (record.go && record.go->ActiveSelf()) {
                record.go->SetActive(false);
            }
            // Marks the record as done but keeps it in the pool, where its copy waits hidden for
            // reuse.
            record.stopTime = -1;
        }
    }
}
