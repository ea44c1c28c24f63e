/*
 * Plays nested tweens and callbacks by turning the sequence's own progress into a position in
 * seconds. Place and InsertCallback add entries and stretch the duration; Apply handles loop
 * changes, then MoveTo seeks each entry to the new position.
 */
#include "kits/Sequence.h"

#include "kits/Tween.h"

#include <algorithm>
#include <utility>

namespace Kits {

// Starts with no length and grows with its entries; linear easing keeps the time line running
// evenly.
Sequence::Sequence() : Tweener(0) {
    SetEase(Ease::Linear);
}

Sequence& Sequence::Append(const std::shared_ptr<Tweener>& tween) {
    Place(Duration(), tween);
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tweener>& tween) {
    Place(lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const std::shared_ptr<Tweener>& tween) {
    Place(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SetDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    return InsertCallback(Duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
    entries.push_back({at, nullptr, std::move(fn)});
    SetDuration(std::max(Duration(), at));
    return *this;
}

// With a duration of 2, appending a tween with delay 0.5 and full duration 1 places it at 2 and
// stretches the sequence to 3.5. Null, the sequence itself and an already nested tween are
// ignored.
void Sequence::Place(double at, const std::shared_ptr<Tweener>& tween) {
    if (!tween || tween.get() == this || tween->nested) {
        return;
    }
    Tween::Detach(*tween);
    tween->nested = true;
    if (tween->loops < 0) {
        tween->loops = 1;
    }
    entries.push_back({at, tween, nullptr});
    lastStart = at;
    SetDuration(static_cast<float>(std::max<double>(Duration(), at + Length(*tween))));
}

double Sequence::Length(const Tweener& tween) {
    return tween.delay + tween.FullDuration();
}

void Sequence::Apply(float eased, int loop) {
    const auto keep = shared_from_this();
    if (loop != currentLoop) {
        // A yoyo plays its nested tweens back from where they stand; other loops first finish the loop
        // left, then start them over.
        if (loopType != LoopType::Yoyo && loop > currentLoop) {
            MoveTo(Duration());
            ResetNested();
        }
        currentLoop = loop;
    }
    MoveTo(static_cast<double>(eased) * Duration());
}

void Sequence::MoveTo(double to) {
    const bool forward = to >= position;
    // By index: a callback may add to the sequence.
    for (size_t i = 0; i < entries.size() && IsActive(); ++i) {
        // A copy, because a callback that adds entries may reallocate the vector.
        const Entry e = entries[i];
        if (e.callback) {
            if (forward && position < e.at && to >= e.at) {
                Tweener::Callback copy = e.callback;
                copy();
            }
            continue;
        }
        Tweener& t = *e.tween;
        const double local = to - e.at - t.delay;
        const bool done = forward && t.complete && local >= t.FullDuration();
        // A tween not yet reached is left alone, but one already started is sought back to 0 when
        // the position moves before it.
        if (!done && (local >= 0 || t.startupDone)) {
            t.Seek(std::clamp(local, 0.0, t.FullDuration()), forward);
        }
    }
    position = to;
}

void Sequence::OnRewind() {
    currentLoop = 0;
    ResetNested();
}

void Sequence::ResetNested() {
    // Below zero, so that a callback placed at 0 is still passed on the first move.
    position = -1;
    for (const Entry& e : entries) {
        if (e.tween) {
            e.tween->ResetPlayback();
        }
    }
}

void Sequence::OnKilled() {
    for (const Entry& e : entries) {
        if (e.tween) {
            e.tween->Drop();
        }
    }
}

} // namespace Kits
