// 100 particle systems of 1,000 live particles each (looping, 1,000 a second for 1 s lifetimes, cone shape,
// gravity, size and colour over lifetime), stepped and drawn as camera-facing quads for 1,000 frames of
// 1/30 s. Goal: under 50 ns of simulation per particle per frame ("sim_ns_per_particle"); the quad
// building is reported beside it ("quads_ns_per_particle").

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

// Steps a grid of particle systems and then builds their quads, with a separate clock for each
// half of the frame. MakeSystem sets up one system, and BM_Particles keeps the systems and their
// renderers in two lists and drives both by direct calls, not through player-loop frames. The two
// times are divided by the number of particles actually alive, summed over the frames, so the
// figures hold even if the population drifts.
constexpr int kSystems = 100;
constexpr int kFrames = 1000;
constexpr float kStep = 1.0f / 30.0f;

Engine::ParticleSystem& MakeSystem(int i) {
    Engine::GameObject& go = Engine::GameObject::Create("Sparks");
    // Kept inactive until all the settings and the renderer are in place, so the system cannot
    // start on its default values.
    go.SetActive(false);
    // Ten to a row, three units apart: system 47 is at x = 21 and y = 12.
    go.GetTransform().SetPosition({static_cast<float>(i % 10) * 3, static_cast<float>(i / 10) * 3, 20});
    auto& ps = go.AddComponent<Engine::ParticleSystem>();
    ps.main.duration = 1;
    // Starts the system as if it had already run a cycle, so the first timed frames carry a full
    // load instead of an empty one.
    ps.main.prewarm = true;
    ps.main.startLifetimeMultiplier = 1;
    ps.main.startSpeedMultiplier = 2;
    ps.main.gravityModifier = 0.3f;
    // 1,000 a second living 1 s settle at about 1,000 alive, so this limit leaves room and does
    // not hold back emission.
    ps.main.maxParticles = 2000;
    ps.emission.rateOverTimeMultiplier = 1000;
    Engine::ClipCurve shrink;
    shrink.property = Engine::ClipCurve::Property::Float;
    // The size falls from full to nothing over the particle's life; the colour below runs over the
    // same 0 to 1 span.
    shrink.times = {0, 1};
    shrink.values = {1, 0};
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size.SetCurve(shrink);
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color.SetGradient({{0, 1}, {Engine::Color::White(), Engine::Color{1, 0.3f, 0, 0}}});
    go.AddComponent<Engine::ParticleSystemRenderer>();
    go.SetActive(true);
    ps.Play();
    return ps;
}

void BM_Particles(benchmark::State& state) {
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    Engine::GameObject& eye = Engine::GameObject::Create("Main");
    auto& camera = eye.AddComponent<Engine::Camera>();
    std::vector<Engine::ParticleSystem*> systems;
    std::vector<Engine::ParticleSystemRenderer*> renderers;
    for (int i = 0; i < kSystems; ++i) {
        systems.push_back(&MakeSystem(i));
        // Looked up once here, so the search is not part of the timed loop.
        renderers.push_back(systems.back()->GetGameObject().GetComponent<Engine::ParticleSystemRenderer>());
    }
    double simNs = 0;
    double quadNs = 0;
    double particleFrames = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            for (Engine::ParticleSystem* ps : systems) {
                ps->Step(kStep);
            }
            // This one reading ends the simulation span and starts the quad span, so no time falls
            // between them.
            const auto simulated = std::chrono::steady_clock::now();
            for (Engine::ParticleSystemRenderer* r : renderers) {
                benchmark::DoNotOptimize(r->BuildGeometry(camera));
            }
            const auto built = std::chrono::steady_clock::now();
            simNs += std::chrono::duration<double, std::nano>(simulated - start).count();
            quadNs += std::chrono::duration<double, std::nano>(built - simulated).count();
            for (Engine::ParticleSystem* ps : systems) {
                // Counted after the last clock reading, so the counting itself costs neither
                // figure anything.
                particleFrames += ps->ParticleCount();
            }
        }
    }
    state.counters["particles_per_frame"] =
        particleFrames / (static_cast<double>(state.iterations()) * kFrames);
    // With 100,000 particles over 1,000 frames the divisor is 100,000,000, so 4 s of stepping
    // would report 40 ns.
    state.counters["sim_ns_per_particle"] = simNs / particleFrames;
    state.counters["quads_ns_per_particle"] = quadNs / particleFrames;
    Engine::PlayerLoop::Reset();
}

BENCHMARK(BM_Particles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
