#pragma once

#include "engine/core/Behaviour.h"

#include <memory>

namespace Kits {
class Sequence;
class Tweener;
} // namespace Kits

namespace BrixFramework {

// Ready-made tweens of its object for scripts: rotation about the view axis, horizontal moves and uniform
// scale. Durations are in seconds.
class TweenInf : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TweenInf"; }
    static void RegisterFields();

    // To the world rotation (0, 0, degree), the shortest way.
    void Rotate(float degree, float duration);
    // The local x to `x`; other tweens of the object go on.
    void MoveToX(float x, float duration);
    // The local x to `x` on the component's move sequence, ignored while that sequence plays. Shows the
    // object at once when `activeWhenEnd`, else hides it once the move has finished.
    void MoveToXSetActive(float x, float duration, bool activeWhenEnd);
    // The local scale to `scaleRate` on every axis; `mode` 0 linear, 1 out-circular, 2 in-out-bounce. Any
    // other mode has no curve and starts nothing.
    void Scale(float scaleRate, float duration, int mode);
    // The anchored 3D position's x to `targetX`, killing the previous move of this kind where it stands.
    void UIMoveToX(float targetX, float duration);

private:
    std::shared_ptr<Kits::Sequence> seq;
    std::shared_ptr<Kits::Tweener> flySeq;
};

} // namespace BrixFramework
