// A recycling list of 100,000 entries in a 400 x 300 view, scrolled by the wheel for 1,000 frames of the
// player loop on the fixed clock, its cells made once and then reused. Goals: under 50 us per frame, and no
// allocation per frame once warm (the counters report both; allocations are counted in the wheel event,
// where the list recycles its cells, in those of its frames that change no cell, and in whole frames).
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "ui/ScrollRectLoopVertical.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<long> allocations{0};

constexpr int kEntries = 100000;
constexpr int kFrames = 1000;

Engine::RectTransform& MakeRect(const char* name, Engine::RectTransform* parent) {
    Engine::GameObject& go = Engine::GameObject::Create(name);
    if (parent != nullptr) {
        go.GetTransform().SetParent(&parent->GetTransform(), false);
    }
    return Engine::RectTransform::Of(go);
}

ScrollRectLoopVertical& MakeList() {
    using namespace Engine;
    RectTransform& root = MakeRect("root", nullptr);
    root.GetGameObject().AddComponent<Canvas>();
    RectTransform& view = MakeRect("list", &root);
    view.SetSizeDelta({400, 300});
    auto& list = view.GetGameObject().AddComponent<ScrollRectLoopVertical>();
    list.horizontal = false;
    RectTransform& content = MakeRect("content", &view);
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    auto& group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childForceExpandHeight = false;
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    list.setContent(&content);
    // The script's part: a cell when the pool has none, and nothing to fill.
    ScrollRectLoop* self = &list;
    list.onCellChanged.AddListener([self](int, GameObject* cell) {
        if (cell == nullptr) {
            RectTransform& made = MakeRect("cell", nullptr);
            made.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 100;
            self->tempNewCell = &made.GetGameObject();
        }
    });
    list.setTotalCount(kEntries);
    list.RefillCells(0);
    return list;
}

void BM_ScrollRecyclingList(benchmark::State& state) {
    Engine::MainThread::Bind();
    long listAllocations = 0, frameAllocations = 0, steadyAllocations = 0, steadyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::PlayerLoop::Reset();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(1.0 / 30.0));
        ScrollRectLoopVertical& list = MakeList();
        Engine::PointerEventData wheel;
        // Warm: one pass down and back makes every cell the view needs.
        for (int f = 0; f < 60; ++f) {
            wheel.scrollDelta = {0, f < 30 ? -37.0f : 37.0f};
            list.OnScroll(wheel);
            Engine::PlayerLoop::RunFrame();
        }
        state.ResumeTiming();
        const long before = allocations.load();
        for (int f = 0; f < kFrames; ++f) {
            wheel.scrollDelta = {0, -37};
            const long start = allocations.load();
            const int s0 = list.ItemTypeStart(), e0 = list.ItemTypeEnd();
            list.OnScroll(wheel);
            // Frames in which no cell came or went.
            if (list.ItemTypeStart() == s0 && list.ItemTypeEnd() == e0) {
                steadyAllocations += allocations.load() - start;
                ++steadyFrames;
            }
            listAllocations += allocations.load() - start;
            Engine::PlayerLoop::RunFrame();
        }
        frameAllocations += allocations.load() - before;
        state.PauseTiming();
        benchmark::DoNotOptimize(list.ItemTypeStart());
        Engine::ResetRegistry::ResetAll();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["us_per_frame"] =
        benchmark::Counter(frames / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steady_list_allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max(1L, steadyFrames));
    state.counters["list_allocs_per_frame"] = static_cast<double>(listAllocations) / frames;
    state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
}
BENCHMARK(BM_ScrollRecyclingList)->Unit(benchmark::kMillisecond);

} // namespace

// Counts every allocation. Kept out of line, so that the optimizer does not pair an inlined new with the
// free inside delete and report them as mismatched.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
