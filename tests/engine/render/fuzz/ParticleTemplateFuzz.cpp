// Fuzz target for the particle template reader: the input is a ParticleSystem's stored fields (JSON). With
// clang it is a libFuzzer binary; otherwise a plain program that replays the files named on its command line.
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemFields.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderFieldRegistration.h"
#include "support/FuzzReplayMain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Keeps one input's work small: the reader accepts any count, the fuzzer's time is not.
constexpr int kMaxParticles = 500;

} // namespace

// Fields the reader refuses are refused with a named fault and never reach a system; fields it accepts
// instantiate, simulate and build their quads with the particle count within its bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json fields = nlohmann::json::parse(text, nullptr, false);
    if (fields.is_discarded()) {
        return 0;
    }
    try {
        Engine::ParticleSystemFields::Validate(fields);
    } catch (const std::runtime_error& e) {
        Check(std::string(e.what()).starts_with("ParticleSystem"));
        return 0;
    }
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    Engine::RenderFieldRegistration::Register();
    nlohmann::json source = {
        {"name", "Fx"},
        {"components",
         {{{"type", "ParticleSystem"}, {"fields", fields}}, {{"type", "ParticleSystemRenderer"}}}}};
    {
        const Engine::Template effect(source);
        Engine::GameObject& go = effect.Instantiate();
        auto* ps = go.GetComponent<Engine::ParticleSystem>();
        Check(ps != nullptr);
        ps->main.maxParticles = std::min(ps->main.maxParticles, kMaxParticles);
        ps->main.duration = std::max(ps->main.duration, 0.05f);
        ps->main.prewarm = false;
        ps->Simulate(0.5f);
        Check(ps->ParticleCount() >= 0 && ps->ParticleCount() <= ps->main.maxParticles);
        ps->Play();
        ps->Step(1.0f / 30.0f);
        Check(ps->ParticleCount() <= ps->main.maxParticles);
        Engine::GameObject& eye = Engine::GameObject::Create("Eye");
        eye.GetTransform().SetPosition({0, 0, -10});
        Engine::Camera& cam = eye.AddComponent<Engine::Camera>();
        if (auto* r = go.GetComponent<Engine::ParticleSystemRenderer>()) {
            (void)r->BuildGeometry(cam);
            (void)r->WorldBounds();
        }
        Engine::Object::DestroyImmediate(&go);
        Engine::Object::DestroyImmediate(&eye);
    }
    Engine::ResetRegistry::ResetAll();
    return 0;
}
