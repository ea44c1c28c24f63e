#pragma once

#include "kits/Ease.h"

namespace Kits {

// The easing equations: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; back and elastic overshoot
// in between).
class Easing {
public:
    // What a tween uses when none is set.
    static constexpr Ease Default = Ease::OutQuad;

    static float Evaluate(Ease ease, float t);
    // An ease by its number; numbers outside 1..31 give the default.
    static Ease FromNumber(int number);
};

} // namespace Kits
