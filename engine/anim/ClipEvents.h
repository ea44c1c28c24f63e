#pragma once

#include <functional>

namespace Engine {

class AnimationClip;
class GameObject;

// Sends a clip's events to the components of an object by method name as play time crosses them.
class ClipEvents {
public:
    using StillPlaying = std::function<bool()>;

    // The events with clip times in [from, to], or (from, to] when `includeFrom` is false. False when
    // `stillPlaying` turned false after a handler ran.
    static bool FireRange(const AnimationClip& clip, const GameObject& go, double from, double to,
                          bool includeFrom, const StillPlaying& stillPlaying);
    // The events met while play time (seconds since the clip started, unwrapped) moves from `from` to
    // `to`: a looping clip meets its events again on each pass, one that does not loop stops at its end.
    static bool FireSpan(const AnimationClip& clip, const GameObject& go, double from, double to,
                         bool includeFrom, bool loop, const StillPlaying& stillPlaying);
};

} // namespace Engine
