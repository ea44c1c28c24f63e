/*
 * Turns a stretch of play time into event calls. FireSpan cuts the stretch into ranges of clip
 * time, one per pass, and FireRange looks up the events in a range and sends them through
 * NamedHandlers. A false from `stillPlaying` ends both at once.
 */
#include "engine/anim/ClipEvents.h"

#include "engine/anim/NamedHandlers.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

bool ClipEvents::FireRange(const AnimationClip& clip, const GameObject& go, double from, double to,
                           bool includeFrom, const StillPlaying& stillPlaying) {
    const auto& all = clip.Events();
    // Both searches rely on the time order that AnimationClip::AddEvent keeps. Leaving out `from`
    // stops an event on the boundary of two successive ranges from firing twice.
    auto first =
        includeFrom
            ? std::ranges::lower_bound(all, from, {}, [](const AnimationEvent& e) { return double(e.time); })
            : std::ranges::upper_bound(all, from, {}, [](const AnimationEvent& e) { return double(e.time); });
    auto last = std::ranges::upper_bound(all, to, {}, [](const AnimationEvent& e) { return double(e.time); });
    // Also catches a reversed range, where `first` lies past `last` and the copy below would be
    // invalid.
    if (first >= last) {
        return true;
    }
    // A copy: handlers may change the shared clip's events.
    const std::vector<AnimationEvent> due(first, last);
    for (const AnimationEvent& e : due) {
        if (NamedHandlers::Send(go, e) == 0) {
            Log::Warning("Animation event '" + e.functionName + "' on " + go.Name() + " has no receiver");
        }
        if (!stillPlaying()) {
            return false;
        }
    }
    return true;
}

bool ClipEvents::FireSpan(const AnimationClip& clip, const GameObject& go, double from, double to,
                          bool includeFrom, bool loop, const StillPlaying& stillPlaying) {
    const double length = clip.length;
    if (to < from || (to == from && !includeFrom)) {
        return true;
    }
    if (!loop || length <= 0) {
        // A clip already at its end has fired its last events, unless the start itself is
        // included.
        if (from > length || (from == length && !includeFrom)) {
            return true;
        }
        return FireRange(clip, go, from, std::min(to, length), includeFrom, stillPlaying);
    }
    // Each pass over the end meets the clip's remaining events, then its first ones again.
    double pass = std::floor(from / length);
    double start = from - pass * length;
    // With length 2, moving from 1.5 to 4.5 fires (1.5, 2], then [0, 2], then [0, 0.5]. Reaching
    // exactly 2 fires (1.5, 2] and then [0, 0], so the next span, starting at 2 with `includeFrom`
    // false, does not repeat the events at 0.
    while (true) {
        const double end = to - pass * length;
        if (end < length) {
            return FireRange(clip, go, start, end, includeFrom, stillPlaying);
        }
        if (!FireRange(clip, go, start, length, includeFrom, stillPlaying)) {
            return false;
        }
        pass += 1;
        start = 0;
        includeFrom = true;
    }
}

} // namespace Engine
