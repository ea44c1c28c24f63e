// Frames of a UI of 100, 1,000 and 10,000 raycast-target images spread over 1 or 10 overlay canvases, each
// with its graphic raycaster, on a 1920 x 1080 screen. With input, an event system's standalone module
// follows a mouse that moves every frame over the images; without, the same scene runs with the event
// system's object inactive. Goal: the 10,000-image frame with input within 1.5 times the frame without.
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Image.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kFrames = 20;

Engine::RectTransform& MakeRect(const char* name, Engine::Transform* parent) {
    Engine::GameObject& go = Engine::GameObject::Create(name);
    if (parent != nullptr) {
        go.GetTransform().SetParent(parent, false);
    }
    return Engine::RectTransform::Of(go);
}

// `images` 40 x 40 images in rows of 40 over the canvases, each canvas a panel of its share; every image is
// a raycast target.
void MakeScene(int images, int canvases, bool input) {
    using namespace Engine;
    GameObject& es = GameObject::Create("EventSystem");
    es.AddComponent<EventSystem>();
    es.AddComponent<StandaloneInputModule>();
    es.SetActive(input);
    for (int c = 0; c < canvases; ++c) {
        RectTransform& root = MakeRect("canvas", nullptr);
        root.GetGameObject().AddComponent<Canvas>().SetSortingOrder(c);
        root.GetGameObject().AddComponent<GraphicRaycaster>();
        RectTransform& panel = MakeRect("panel", &root.GetTransform());
        for (int i = c; i < images; i += canvases) {
            RectTransform& rt = MakeRect("image", &panel.GetTransform());
            rt.GetGameObject().AddComponent<Image>();
            rt.SetSizeDelta({40, 40});
            rt.SetAnchoredPosition(
                {static_cast<float>((i % 40) * 45 - 900), static_cast<float>((i / 40 % 24) * 45 - 520)});
        }
    }
    Canvas::ForceUpdateCanvases();
}

void BM_UIRaycast(benchmark::State& state) {
    const int images = static_cast<int>(state.range(0));
    const int canvases = static_cast<int>(state.range(1));
    const bool input = state.range(2) != 0;
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(1.0 / 30.0));
    MakeScene(images, canvases, input);
    for (int f = 0; f < 10; ++f) {
        Engine::PlayerLoop::RunFrame();
    }
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f, ++frame) {
            Engine::Input::InjectMousePosition(
                {static_cast<float>(frame * 7 % 1900 + 10), static_cast<float>(frame * 3 % 1060 + 10)});
            Engine::PlayerLoop::RunFrame();
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    Engine::ResetRegistry::ResetAll();
    state.counters["ms_per_frame"] = spent.count() / frame;
}
BENCHMARK(BM_UIRaycast)
    ->ArgNames({"images", "canvases", "input"})
    ->ArgsProduct({{100, 1000, 10000}, {1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
