#pragma once

#include "engine/assets/AnimatorControllerFile.h"
#include "engine/assets/ClipCurve.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class AnimationClip;
class Component;
class Transform;

// The pose an animator writes: the clip curves of its playing states sampled onto the transforms and
// component fields below its object, layer over layer. Each animated property binds once, on first use,
// and keeps the value it had then as its default; a property that no playing state animates returns to
// its default (so a state that stops animating a bone lets it go back to its rest pose), unless
// `restoreUnanimated` is off (the legacy animation component), when it keeps the value it was given.
//
// Within a layer a cross-fade blends the two states (rotations the shorter way round, normalised); a side
// without a curve for a property gives the value from below. Layers above the base mix by their weight:
// an override layer blends from the value below towards its own, an additive one adds its difference
// from its clips' first keys (rotations compose).
class AnimatorPose {
public:
    using Blending = AnimatorControllerFile::LayerBlending;
    struct Source {
        const AnimationClip* clip = nullptr;
        double time = 0; // play time in seconds
        bool loop = false;
    };
    struct Layer {
        Source from;
        Source to;      // the state faded to, while `fade` is above 0
        float fade = 0; // 0 to 1
        float weight = 1;
        Blending blending = Blending::Override;
    };

    bool restoreUnanimated = true;

    // Puts every bound property back to its default, then forgets the bindings and held poses: paths
    // resolve and defaults are read again at the next evaluation.
    void Reset();
    // Holds the layer's last result in place of its `from` source, until Release: an interrupted
    // cross-fade fades on from the pose it had reached.
    void Hold(int layer);
    void Release(int layer);

    void Evaluate(Transform& root, std::span<const Layer> layers);

private:
    using Value = ClipCurve::Value;
    using Sparse = std::vector<std::pair<int, Value>>; // binding index, value
    struct Binding {
        std::string path;
        ClipCurve::Property property;
        std::string component;
        std::string field;
        Ref<Transform> transform;
        Ref<Component> target;
        Value defaultValue{};
        bool bound = false;
    };

    int BindingOf(Transform& root, const ClipCurve& curve);
    // Marks and stores the source's values; additive ones as differences from each clip's first keys.
    void Sample(Transform& root, const Source& source, bool additive, std::vector<Value>& out,
                std::vector<int>& mark);
    Value Read(const Binding& b) const;
    void Write(const Binding& b, const Value& v) const;
    ClipCurve::Property PropertyOf(int binding) const {
        return bindings[static_cast<size_t>(binding)].property;
    }

    struct ClipBindings {
        std::uint64_t curvesVersion = 0;
        std::vector<int> bindings; // by curve
    };

    std::vector<Binding> bindings;
    std::unordered_map<const AnimationClip*, ClipBindings> byClip;
    std::vector<Sparse> last; // each layer's result in the last evaluation
    std::vector<Sparse> held; // per layer, the held pose
    std::vector<char> isHeld;
    // Scratch of one evaluation, by binding: the pose so far, and each side of a layer with the pass that
    // last set it.
    std::vector<Value> pose;
    std::vector<Value> fromValue, toValue;
    std::vector<int> fromMark, toMark;
    std::vector<int> touched;
    std::vector<char> animated; // by binding: set by a layer in this evaluation
    int pass = 0;
};

} // namespace Engine
