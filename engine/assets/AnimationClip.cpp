/*
 * Builds clips from controller file data, keeps their events sorted by time and maps play time to
 * clip time. ClipEvents searches the event list by time, so insertions go through AddEvent.
 */
#include "engine/assets/AnimationClip.h"

#include "engine/assets/ComponentFieldRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const AnimatorControllerFile::Clip& source) {
    auto clip = std::make_shared<AnimationClip>(source.length);
    clip->SetName(source.name);
    clip->frameRate = source.frameRate;
    clip->loop = source.loop;
    clip->wrapMode = source.loop ? WrapMode::Loop : WrapMode::Default;
    clip->SetCurves(source.curves);
    const ObjectReferenceMap assets;
    using A = AnimatorControllerFile::Event::Argument;
    for (const auto& e : source.events) {
        AnimationEvent event;
        event.functionName = e.function;
        event.time = e.time;
        event.intParameter = e.intValue;
        event.floatParameter = e.floatValue;
        event.stringParameter = e.stringValue;
        // The object reference is looked up only when the event's argument is an object; otherwise
        // it keeps its default.
        if (e.argument == A::Object) {
            event.objectReferenceParameter = assets.Resolve(e.objectValue);
        }
        clip->AddEvent(std::move(event));
    }
    return clip;
}

std::uint64_t AnimationClip::NextCurvesVersion() {
    // One counter serves every clip, so two clips do not draw the same number.
    static std::uint64_t last = 0;
    return ++last;
}

void AnimationClip::SetCurves(std::vector<ClipCurve> value) {
    curves = std::move(value);
    curvesVersion = NextCurvesVersion();
}

double AnimationClip::SampleTime(double t, bool loops) const {
    if (length <= 0) {
        return 0;
    }
    // With length 2, t = 5 gives 2 without looping. Looping, t = 5 gives 1, t = 4 gives 2, t = 0
    // gives 0 and t = -0.5 gives 1.5.
    if (!loops) {
        return std::clamp(t, 0.0, static_cast<double>(length));
    }
    const double wrapped = std::fmod(t, static_cast<double>(length));
    // The end of a pass samples the last key rather than the first.
    return wrapped == 0 && t > 0 ? length : wrapped < 0 ? wrapped + length : wrapped;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound lands after events of equal time, which preserves the order they were added in.
    auto at = std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time);
    events.insert(at, std::move(event));
}

void AnimationClip::SetEvents(std::span<const AnimationEvent> value) {
    // `value` must not view this clip's own events, because they are cleared before it is read. It
    // may be unsorted, as AddEvent places each event.
    events.clear();
    for (const auto& e : value) {
        AddEvent(e);
    }
}

} // namespace Engine
