#include "world/Weather/RainController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

namespace BrixFramework::Weather {

namespace {

using R = Engine::ComponentFieldRegistry;

void AddCurve(R::Type& type, const char* name, std::optional<Engine::ClipCurve> RainController::*member) {
    type.fields.push_back(
        {name,
         [member](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
             const auto& curve = static_cast<const RainController&>(c).*member;
             return curve ? curve->ToJson() : nlohmann::json();
         },
         [member, name](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
             auto& curve = static_cast<RainController&>(c).*member;
             if (v.is_null()) {
                 curve.reset();
                 return;
             }
             // A damaged curve is left out, as a damaged clip curve fails its clip.
             const std::string where = std::string("RainController.") + name;
             nlohmann::json keys = v;
             keys["property"] = where;
             try {
                 curve = Engine::ClipCurve::Parse(keys, where);
             } catch (const std::runtime_error& e) {
                 curve.reset();
                 Engine::Log::Warning(e.what());
             }
         }});
}

} // namespace

void RainController::RegisterFields() {
    if (R::Type& type = R::RegisterType<RainController>("RainController"); type.fields.empty()) {
        AddCurve(type, "rainCurve", &RainController::rainCurve);
        AddCurve(type, "thunderCurve", &RainController::thunderCurve);
        R::AddField(type, "lightingColor", &RainController::lightingColor);
    }
}

void RainController::Start() {
    if (auto* renderer = GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        weatherMaterial = renderer->GetMaterial();
        startTime = Engine::Time::TimeSinceStart();
    }
    thunderAudio = GetGameObject().GetComponent<Engine::AudioSource>();
}

void RainController::OnEnable() {
    startTime = Engine::Time::TimeSinceStart();
}

void RainController::Update() {
    Engine::Material* material = weatherMaterial.Get();
    if (material == nullptr) {
        return;
    }
    const double t = Engine::Time::TimeSinceStart() - startTime;
    if (rainCurve) {
        const float r = rainCurve->Evaluate(t)[0];
        material->SetFloat("_RainIntensity", r);
        if (Engine::AudioSource* audio = thunderAudio.Get()) {
            audio->SetVolume(2 * r);
        }
    }
    if (thunderCurve) {
        const float k = thunderCurve->Evaluate(t)[0];
        const Engine::Color& c = lightingColor;
        material->SetColor("_ThunderLighting", {c.r * k, c.g * k, c.b * k, c.a * k});
    }
}

} // namespace BrixFramework::Weather
