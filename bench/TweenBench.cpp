// 10,000 running float tweens stepped for 1,000 frames of the player loop on the fixed clock. Goal: under
// 100 ns per tween per frame (the per-item time Google Benchmark reports).
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "kits/Tween.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kTweens = 10000;
constexpr int kFrames = 1000;

void BM_FloatTweens(benchmark::State& state) {
    Engine::MainThread::Bind();
    std::vector<float> values(kTweens);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::PlayerLoop::Reset();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(1.0 / 30.0));
        for (int i = 0; i < kTweens; ++i) {
            // Longer than the run, so every tween steps in every frame.
            Kits::Tween::To(0, 1, 60, [v = &values[i]](float x) { *v = x; })->SetEase(Kits::Ease::InOutCubic);
        }
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            Engine::PlayerLoop::RunFrame();
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens * kFrames);
    state.counters["ns_per_tween_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Kits::Tween::KillAll();
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_FloatTweens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
