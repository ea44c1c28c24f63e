#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The legacy animation component: named clip states in order, played by name. Playback advances with
// scaled frame time and sends each clip event to the object's components by method name as it is crossed.
// The curves of the playing states pose the object (AnimatorPose, each state mixed in by its weight);
// properties they stop animating keep their last values, and a clip that ends is sampled at its end.
class Animation : public Behaviour {
public:
    std::string_view TypeName() const override { return "Animation"; }

    Ref<AnimationClip> clip; // played by Play() without a name
    bool playAutomatically = true;
    bool animatePhysics = false;
    WrapMode wrapMode = WrapMode::Default;

    void AddClip(AnimationClip& c, std::string_view name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states.size()); }
    AnimationState* GetState(std::string_view name);
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states; }

    // Plays from the start, stopping the others; false when there is no such state or the object is inactive.
    bool Play(std::string_view name);
    bool Play();
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // True when disabling the component stopped the state in this frame: the object's components that
    // are disabled after it in the same pass can still tell what was cut off.
    bool StoppedByDisable(std::string_view name) const;
    void Stop(std::string_view name);
    void Stop();
    // Applies the current time now, without waiting for the frame's animation step.
    void Sample();
    int SampleCount() const { return sampleCount; }

    // Advances every playing state by `seconds` of playback.
    void Step(float seconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void Advance(AnimationState& s, double seconds);
    // Fires the events with times in [from, to], or (from, to] when `includeFrom` is false. False when a
    // handler stopped or restarted the state.
    bool Fire(AnimationState& s, double from, double to, bool includeFrom);
    void Rewind(AnimationState& s);
    void ApplyPose();

    std::vector<std::unique_ptr<AnimationState>> states;
    int sampleCount = 0;
    AnimatorPose pose;
    std::vector<AnimatorPose::Layer> poseLayers; // scratch, and the clips that ended in this step
    std::vector<std::string> stoppedByDisable;
    int stoppedByDisableFrame = -1;
};

} // namespace Engine
