/*
 * Plays two curves into a rain material: each update evaluates them at the time since the last
 * enable and writes the results as shader values. Either curve may be absent, and its outputs then
 * stay as they are.
 */
#include "world/Weather/RainController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace BrixFramework::Weather {

void RainController::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // The test for empty fields keeps a repeated registration from adding the same fields twice.
    if (R::Type& type = R::RegisterType<RainController>("RainController"); type.fields.empty()) {
        R::AddCurve(type, "rainCurve", &RainController::rainCurve);
        R::AddCurve(type, "thunderCurve", &RainController::thunderCurve);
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
    // Each enable puts the curves back to their beginning.
    startTime = Engine::Time::TimeSinceStart();
}

void RainController::Update() {
    Engine::Material* material = weatherMaterial.Get();
    if (material == nullptr) {
        // Without a material nothing runs, the sound's volume included.
        return;
    }
    const double t = Engine::Time::TimeSinceStart() - startTime;
    if (rainCurve) {
        const float r = rainCurve->Evaluate(t)[0];
        material->SetFloat("_RainIntensity", r);
        if (Engine::AudioSource* audio = thunderAudio.Get()) {
            // The volume is twice the intensity, so a rain value of 0.3 plays at 0.6.
            audio->SetVolume(2 * r);
        }
    }
    if (thunderCurve) {
        const float k = thunderCurve->Evaluate(t)[0];
        const Engine::Color& c = lightingColor;
        // Alpha is scaled along with the colour: white at k = 0.5 becomes (0.5, 0.5, 0.5, 0.5).
        material->SetColor("_ThunderLighting", {c.r * k, c.g * k, c.b * k, c.a * k});
    }
}

} // namespace BrixFramework::Weather
