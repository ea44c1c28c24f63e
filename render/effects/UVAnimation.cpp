#include "render/effects/UVAnimation.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void UVAnimation::Begin() {
    mTime = 0;
    if (mat) {
        return;
    }
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    mat = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (Engine::Material* m = mat.Get()) {
        const auto offset = m->HasProperty("_MainTex") ? m->MainTextureOffset() : Engine::Material::Vector2{};
        oldOffset = {offset[0], offset[1]};
        localOffset = oldOffset;
    }
}

void UVAnimation::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (allowCurve && !curveX.times.empty() && !curveY.times.empty()) {
        mTime += dt;
        localOffset = {curveX.Evaluate(mTime)[0], curveY.Evaluate(mTime)[0]};
    } else {
        localOffset += Direction * (dt * Speed);
    }
    Write();
}

void UVAnimation::Restore() {
    localOffset = oldOffset;
    Write();
}

void UVAnimation::Write() {
    if (Engine::Material* m = mat.Get(); m != nullptr && m->HasProperty("_MainTex")) {
        m->SetMainTextureOffset({localOffset.x, localOffset.y});
    }
}

void UVAnimation::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UVAnimation") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UVAnimation>("UVAnimation");
    R::AddField(type, "allowCurve", &UVAnimation::allowCurve);
    R::AddField(type, "Direction", &UVAnimation::Direction);
    R::AddField(type, "Speed", &UVAnimation::Speed);
}
