#pragma once

#include "engine/assets/AnimationEvent.h"
#include "engine/assets/AnimatorControllerFile.h"
#include "engine/assets/Asset.h"
#include "engine/assets/WrapMode.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// An animation clip: its timing, wrap mode, events and curves. Clips are shared, so an event added to one
// is seen by every component playing it.
class AnimationClip final : public Asset {
public:
    explicit AnimationClip(float length_ = 0) : length(length_) {}
    std::string_view TypeName() const override { return "AnimationClip"; }

    // A clip of a clip set or controller file; object arguments resolve to assets of loaded bundles.
    static std::shared_ptr<AnimationClip> FromFile(const AnimatorControllerFile::Clip& source);

    float length = 0;
    float frameRate = 30;
    bool loop = false;
    WrapMode wrapMode = WrapMode::Default;

    // Keeps the events in time order; equal times keep the order they were added in.
    void AddEvent(AnimationEvent event);
    void SetEvents(std::span<const AnimationEvent> value);
    const std::vector<AnimationEvent>& Events() const { return events; }

    const std::vector<ClipCurve>& Curves() const { return curves; }
    void SetCurves(std::vector<ClipCurve> value);
    // Differs between clips and changes whenever the curves do, so players can keep what they derived
    // from them.
    std::uint64_t CurvesVersion() const { return curvesVersion; }
    // The clip time that play time `t` samples: wrapped into the clip when it loops, else held at its ends.
    double SampleTime(double t, bool loops) const;

private:
    std::vector<AnimationEvent> events;
    std::vector<ClipCurve> curves;
    std::uint64_t curvesVersion = NextCurvesVersion();
    static std::uint64_t NextCurvesVersion();
};

} // namespace Engine
