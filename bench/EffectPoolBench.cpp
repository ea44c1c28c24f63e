// 10,000 pooled effects spawned and ended over 1,000 frames of 1/30 s: each frame spawns ten instances of
// one template, turns them on, and the controllers end the ones whose 0.3 s have run out, despawning them
// into the pool. Goal: a spawn from the warm pool under 5 us (the "us_per_spawn" counter).

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderFieldRegistration.h"
#include "kits/ObjectPool.h"
#include "kits/TemplatePool.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using BrixFramework::EffectController;
using BrixFramework::EffectFactory;

constexpr const char* kPath = "Effects/Bench.prefab";

// The template as the factory would keep it: hidden under the object root, a pool named by its path.
void AddTemplate() {
    EffectFactory::Init();
    Engine::GameObject& prefab = Engine::GameObject::Create(kPath);
    prefab.GetTransform().SetParent(&EffectFactory::Instance().effectObjectRoot->GetTransform(), false);
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& part = Engine::GameObject::Create("Part");
        part.GetTransform().SetParent(&prefab.GetTransform(), false);
        auto& ps = part.AddComponent<Engine::ParticleSystem>();
        ps.main.loop = false;
        ps.main.startLifetimeMultiplier = 0.1f;
        ps.main.duration = 0.2f;
        part.AddComponent<Engine::ParticleSystemRenderer>();
    }
    prefab.AddComponent<EffectController>();
    prefab.SetActive(false);
    auto pool = std::make_shared<Kits::TemplatePool>(&prefab.GetTransform(), kPath);
    pool->cullDespawned = false;
    EffectFactory::spawnPool()->AddTemplatePool(std::move(pool));
}

void BM_EffectPool(benchmark::State& state) {
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    Engine::RenderFieldRegistration::Register();
    EffectController::RegisterFields();
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    AddTemplate();
    // Warm the pool with as many instances as are alive at once.
    std::vector<EffectController*> warm;
    for (int i = 0; i < 120; ++i) {
        warm.push_back(EffectFactory::CreateEffectSync(kPath));
    }
    for (EffectController* c : warm) {
        c->TurnOffAndDespawn();
    }
    double spawnUs = 0;
    long spawns = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 1000; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 10; ++i) {
                EffectFactory::CreateEffectSync(kPath)->TurnOn();
            }
            spawnUs +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            spawns += 10;
            Engine::PlayerLoop::RunFrame();
        }
    }
    state.counters["us_per_spawn"] = spawnUs / static_cast<double>(spawns);
    state.counters["pooled"] = EffectFactory::PooledCount(kPath);
    EffectFactory::Clear();
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_EffectPool)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
