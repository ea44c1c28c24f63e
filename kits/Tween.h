#pragma once

#include "kits/Tweener.h"

#include <memory>
#include <vector>

// The tween library: starts tweens and steps every running one once per frame on scaled time, from the
// frame after the one that started it.
class Tween {
public:
    // A linear change from `from` to `to` over `duration` seconds.
    static std::shared_ptr<Tweener> To(float from, float to, float duration, Tweener::Setter setter);
    // Tweens started and not yet ended or killed.
    static int PlayingCount();
    // Kills every tween where it stands.
    static void KillAll();

private:
    struct Running {
        std::shared_ptr<Tweener> tweener;
        int startFrame;
    };
    static void Update();

    static inline std::vector<Running> running;
    static inline int systemId = 0;
};
