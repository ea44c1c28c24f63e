/*
 * Shrinks the child particle systems to fit screens narrower than 16:9. Awake records every
 * system's transform with its authored scale, and the first OnEnable multiplies those records by
 * one factor, so Awake must have run by then. The applied flag makes later enables do nothing,
 * which also means that a later change of screen size is not followed.
 */
#include "ui/UIParticleScale.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"

namespace Quern::UI {

namespace {
constexpr float kDesignScale = 16.0f / 9.0f;
} // namespace

float UIParticleScale::designScale = kDesignScale;

void UIParticleScale::Awake() {
    designScale = kDesignScale;
    for (Engine::ParticleSystem* ps : GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        Engine::Transform& t = ps->GetTransform();
        scaleDatas.push_back({&t, t.LocalScale()});
    }
}

void UIParticleScale::OnEnable() {
    // Scaling happens once per component, however often it is switched off and on.
    if (applied) {
        return;
    }
    applied = true;
    const float aspect =
        static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // At 4:3 the factor is 1.333 / 1.778 = 0.75; at 16:9 or wider it stays 1, so effects are never
    // enlarged.
    const float factor = aspect < designScale ? aspect / designScale : 1.0f;
    for (ScaleData& d : scaleDatas) {
        // A transform destroyed since Awake comes back null and is passed over.
        if (Engine::Transform* t = d.transform.Get()) {
            t->SetLocalScale(d.beginScale * factor);
        }
    }
}

void UIParticleScale::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIParticleScale") == nullptr) {
        R::RegisterType<UIParticleScale>("UIParticleScale");
    }
}

} // namespace Quern::UI
