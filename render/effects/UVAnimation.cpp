/*
 * Moves the main texture offset of a renderer's material, along a direction or along two curves,
 * and can put it back. Begin has to run first, as it finds the material and remembers its offset;
 * Update then advances localOffset and Restore returns to the remembered value, both through
 * Write.
 */
#include "render/effects/UVAnimation.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void UVAnimation::Begin() {
    mTime = 0;
    // The time restarts on each Begin, but material and offset are taken only once, so an offset
    // already moved is not mistaken for the original.
    if (mat) {
        return;
    }
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    // This is the shared material, so other renderers using it show the same movement until
    // Restore.
    mat = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (Engine::Material* m = mat.Get()) {
        const auto offset = m->HasProperty("_MainTex") ? m->MainTextureOffset() : Engine::Material::Vector2{};
        oldOffset = {offset[0], offset[1]};
        localOffset = oldOffset;
    }
}

void UVAnimation::Update() {
    const float dt = Engine::Time::DeltaTime();
    // Both curves need keys; if either is empty, the movement falls back to Direction and Speed.
    if (allowCurve && !curveX.times.empty() && !curveY.times.empty()) {
        mTime += dt;
        localOffset = {curveX.Evaluate(mTime)[0], curveY.Evaluate(mTime)[0]};
    } else {
        // Adds to the offset, while the curves replace it: Direction (1, 0), Speed 0.5 and a frame
        // of 0.02 seconds add 0.01 in x.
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

namespace {

// A one-value curve stored as {"times": [...], "values": [...]} with an optional "interpolation"; a bad
// curve fails the template with the curve reader's error.
void AddCurveField(Engine::ComponentFieldRegistry::Type& type, const std::string& name,
                   Engine::ClipCurve UVAnimation::*member) {
    type.fields.push_back({name,
                           [member](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
                               nlohmann::json stored = (static_cast<const UVAnimation&>(c).*member).ToJson();
                               stored.erase("path");
                               // The property name follows from the field, so it is not stored;
                               // the loading function below sets it again before parsing.
                               stored.erase("property");
                               return stored;
                           },
                           [member, name](Engine::Component& c, const nlohmann::json& value,
                                          const Engine::ObjectReferenceMap&) {
                               nlohmann::json curve = value;
                               curve["property"] = "UVAnimation." + name;
                               static_cast<UVAnimation&>(c).*member =
                                   Engine::ClipCurve::Parse(curve, "UVAnimation." + name);
                           }});
}

} // namespace

void UVAnimation::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UVAnimation") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UVAnimation>("UVAnimation");
    R::AddField(type, "allowCurve", &UVAnimation::allowCurve);
    AddCurveField(type, "curveX", &UVAnimation::curveX);
    AddCurveField(type, "curveY", &UVAnimation::curveY);
    R::AddField(type, "Direction", &UVAnimation::Direction);
    R::AddField(type, "Speed", &UVAnimation::Speed);
}
