#include "kits/Tween.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

std::shared_ptr<Tweener> Tween::To(float from, float to, float duration, Tweener::Setter setter) {
    using Engine::PlayerLoop;
    if (systemId == 0 || !PlayerLoop::HasSystem(systemId)) {
        // A reset player loop dropped the tweens of the old run along with the system.
        running.clear();
        systemId = PlayerLoop::AddSystem(PlayerLoop::Phase::Animation, &Tween::Update);
    }
    auto tweener = std::make_shared<Tweener>(from, to, duration, std::move(setter));
    running.push_back({tweener, Engine::Time::FrameCount()});
    return tweener;
}

int Tween::PlayingCount() {
    return static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [](const Running& r) { return r.tweener->IsPlaying(); }));
}

void Tween::KillAll() {
    for (const Running& r : std::vector<Running>(running)) {
        r.tweener->Kill();
    }
    running.clear();
}

void Tween::Update() {
    const int frame = Engine::Time::FrameCount();
    const float dt = Engine::Time::DeltaTime();
    // Setters may start or kill tweens: step a copy of the list.
    for (const Running& r : std::vector<Running>(running)) {
        if (r.startFrame != frame) {
            r.tweener->Step(dt);
        }
    }
    std::erase_if(running, [](const Running& r) { return !r.tweener->IsPlaying(); });
}
