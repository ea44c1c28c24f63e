#pragma once

#include "kits/Tweener.h"

#include <memory>
#include <vector>

namespace Kits {

// Tweens and callbacks placed on one time line and played as one tween. A tween put into a sequence is
// driven by it alone from then on; its own loops and delay count inside the sequence, endless loops as one.
class Sequence final : public Tweener {
public:
    Sequence();

    // After everything placed so far.
    Sequence& Append(const std::shared_ptr<Tweener>& tween);
    // At the start of the last tween appended or inserted.
    Sequence& Join(const std::shared_ptr<Tweener>& tween);
    Sequence& Insert(float at, const std::shared_ptr<Tweener>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float at, Callback fn);

protected:
    void Apply(float eased, int loop) override;
    void OnRewind() override;
    void OnKilled() override;

private:
    struct Entry {
        double at;
        std::shared_ptr<Tweener> tween;
        Callback callback;
    };
    // Moves the nested tweens and callbacks to `to` seconds into the current loop.
    void MoveTo(double to);
    void ResetNested();
    void Place(double at, const std::shared_ptr<Tweener>& tween);
    static double Length(const Tweener& tween);

    std::vector<Entry> entries;
    double lastStart = 0;
    // Position reached in the current loop; callbacks fire when it passes them going forward.
    double position = -1;
    int currentLoop = 0;
};

} // namespace Kits
