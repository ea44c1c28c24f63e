// 1,000 animators of two layers each, every layer cross-fading between two looping states by exit time
// and each clip firing one event a pass, stepped for 1,000 frames of 1/30 s. Goal: under 1 us per animator
// per frame (the "us_per_animator_frame" counter). The second run gives every clip a position and a
// rotation curve on a bone, the upper layer mixing in at half weight, so the pose is sampled too.

#include "engine/anim/Animator.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

// Times Animator::Update by calling it directly on each animator, with no player-loop frame around
// it. Layer and Clip build the JSON that AnimatorController::FromJson turns into one controller,
// and all the animators share it. Each animated object also carries a Receiver whose handlers
// count the events, so the event names given to Clip must match the two names registered here. The
// handlers capture this, so a Receiver must stay at its address once constructed.
class Receiver : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    std::string_view TypeName() const override { return "Receiver"; }
    int received = 0;
    Receiver() {
        for (const char* name : {"step", "wave"}) {
            SetHandler(name, [this](const Engine::AnimationEvent&) { ++received; });
        }
    }
};

// Brace depth decides the JSON kind: a list of pairs that start with a string becomes an object,
// and one more level around such objects makes an array, as for states and transitions. The two
// transitions form a ring, so neither state is an end point.
nlohmann::json Layer(const char* name, const char* a, const char* b) {
    return {{"name", name},
            {"weight", 0.5},
            {"states", {{{"name", "A"}, {"clip", a}}, {{"name", "B"}, {"clip", b}}}},
            {"transitions",
             {{{"from", "A"}, {"to", "B"}, {"exitTime", 0.8}, {"duration", 0.1}},
              {{"from", "B"}, {"to", "A"}, {"exitTime", 0.8}, {"duration", 0.1}}}}};
}

nlohmann::json Clip(const char* name, float length, const char* event, bool curves) {
    // The event sits at half the length, so "walk" at 0.5 s has it at 0.25 s. The extra braces
    // keep the single event an array of one.
    nlohmann::json clip{{"name", name},
                        {"length", length},
                        {"loop", true},
                        {"events", {{{"time", length / 2}, {"function", event}}}}};
    if (curves) {
        // Values are flat lists with one group per time: three times with three numbers each for
        // the position, two times with four each for the rotation. A change to the times needs a
        // matching change to the values. The path has to equal the name of the child object that
        // BM_Animators creates.
        clip["curves"] = {{{"path", "Bone"},
                           {"property", "position"},
                           {"times", {0, length / 2, length}},
                           {"values", {0, 0, 0, 0, 1, 0, 0, 0, 0}}},
                          {{"path", "Bone"},
                           {"property", "rotation"},
                           {"times", {0, length}},
                           {"values", {0, 0, 0, 1, 0, 0.70710678, 0, 0.70710678}}}};
    }
    return clip;
}

void BM_Animators(benchmark::State& state) {
    Engine::MainThread::Bind();
    // Both arguments run in one process, so the loop is reset on entry as well as at the end.
    Engine::PlayerLoop::Reset();
    const bool curves = state.range(0) != 0;
    const auto controller = Engine::AnimatorController::FromJson(
        {{"clips",
          {Clip("walk", 0.5f, "step", curves), Clip("run", 0.4f, "step", curves),
           Clip("wave", 1.0f, "wave", curves), Clip("nod", 0.7f, "wave", curves)}},
         {"layers", {Layer("Base Layer", "walk", "run"), Layer("Upper", "wave", "nod")}}});
    std::vector<Engine::Animator*> animators;
    std::vector<Receiver*> receivers;
    for (int i = 0; i < 1000; ++i) {
        Engine::GameObject& go = Engine::GameObject::Create("Animated");
        // The bone is created without curves too, so both runs have the same number of objects.
        Engine::GameObject::Create("Bone").GetTransform().SetParent(&go.GetTransform(), false);
        receivers.push_back(&go.AddComponent<Receiver>());
        animators.push_back(&go.AddComponent<Engine::Animator>());
        // The animators are handed a raw pointer; the local controller still owns the data when
        // the final Reset runs.
        animators.back()->SetRuntimeAnimatorController(controller.get());
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (Engine::Animator* a : animators) {
            a->Update(1.0f / 30);
        }
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    long events = 0;
    for (const Receiver* r : receivers) {
        events += r->received;
    }
    // One iteration is one frame of all animators, so 1,000 iterations make 1,000,000 animator
    // frames, and 500,000 us in total would report 0.5.
    const double frames = static_cast<double>(state.iterations()) * static_cast<double>(animators.size());
    state.counters["us_per_animator_frame"] = spent.count() / frames;
    state.counters["events"] = static_cast<double>(events);
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_Animators)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
