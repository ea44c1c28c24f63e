/*
 * Turns the playing clips' curves into one pose and writes it to transforms and component fields.
 * Evaluate starts from the stored defaults, samples both sides of each layer through Sample,
 * combines them and folds the result into the running pose; the scene is written only after the
 * last layer. BindingOf resolves a curve to an index the first time it is met, and that index
 * links the scratch arrays, the per-clip caches and the held poses. Reset must therefore drop all
 * stored indices together. Hold copies what the last Evaluate left, so it has to be called before
 * the next one.
 */
#include "engine/anim/AnimatorPose.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

namespace {

using Property = ClipCurve::Property;
using Value = ClipCurve::Value;

// Components are in x, y, z, w order. A zeroed Value is not a unit quaternion, so rotations need
// this as their neutral element.
constexpr Value kNoRotation{0, 0, 0, 1};

Quaternion AsRotation(const Value& v) {
    return {v[0], v[1], v[2], v[3]};
}

Value FromRotation(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// At or beyond either end the input is returned exactly, without normalising, so `t` needs no
// clamping by the caller. Between them a position of 2 blended towards 6 at 0.25 gives 3.
Value Blend(Property p, const Value& a, const Value& b, float t) {
    if (t <= 0) {
        return a;
    }
    if (t >= 1) {
        return b;
    }
    Value out{};
    // Rotations blend the shorter way round, normalised (weights and fades need no constant speed).
    const float sign =
        p == Property::Rotation && Quaternion::Dot(AsRotation(a), AsRotation(b)) < 0 ? -1.0f : 1.0f;
    // A quaternion and its negation are the same rotation. Blending (0,0,0,1) with (0,0,0,-1) at
    // 0.5 would sum to zero without the sign; with it, the result stays (0,0,0,1).
    for (size_t i = 0; i < 4; ++i) {
        out[i] = a[i] + (sign * b[i] - a[i]) * t;
    }
    return p == Property::Rotation ? FromRotation(AsRotation(out).Normalized()) : out;
}

// For rotations the inverse reference goes on the left, so that reference * difference gives the
// value back. Add multiplies in that same order.
Value Difference(Property p, const Value& value, const Value& reference) {
    if (p == Property::Rotation) {
        return FromRotation(Quaternion::Inverse(AsRotation(reference)) * AsRotation(value));
    }
    Value out{};
    for (size_t i = 0; i < 4; ++i) {
        out[i] = value[i] - reference[i];
    }
    return out;
}

// The weight scales the difference, not the base: a value of 1.5 against a first key of 1 differs
// by 0.5, and at weight 0.5 on a base of 2 gives 2.25. A rotation difference is scaled by blending
// it from the identity.
Value Add(Property p, const Value& base, const Value& difference, float weight) {
    if (p == Property::Rotation) {
        return FromRotation(
            (AsRotation(base) * AsRotation(Blend(p, kNoRotation, difference, weight))).Normalized());
    }
    Value out{};
    for (size_t i = 0; i < 4; ++i) {
        out[i] = base[i] + difference[i] * weight;
    }
    return out;
}

Value NoDifference(Property p) {
    return p == Property::Rotation ? kNoRotation : Value{};
}

// The first component with exactly this type name wins; null when there is none.
Component* FindComponent(GameObject& go, std::string_view type) {
    for (const auto& c : go.Components()) {
        if (c && c->TypeName() == type) {
            return c.get();
        }
    }
    return nullptr;
}

const ComponentFieldRegistry::Field* FindField(std::string_view type, std::string_view field) {
    const ComponentFieldRegistry::Type* t = ComponentFieldRegistry::Find(type);
    if (t == nullptr) {
        return nullptr;
    }
    auto it = std::ranges::find(t->fields, field, &ComponentFieldRegistry::Field::name);
    return it != t->fields.end() ? &*it : nullptr;
}

} // namespace

// The defaults live in the bindings, so they are written back before the bindings go. The clip
// caches, last results and held poses store binding indices and would point at the wrong
// properties if they outlived them.
void AnimatorPose::Reset() {
    for (const Binding& b : bindings) {
        Write(b, b.defaultValue);
    }
    bindings.clear();
    byClip.clear();
    last.clear();
    held.clear();
    isHeld.clear();
}

// `layer` must not be negative. A layer that has not been evaluated yet holds an empty pose, which
// makes its `from` side fall back to the value below.
void AnimatorPose::Hold(int layer) {
    const auto l = static_cast<size_t>(layer);
    if (held.size() <= l) {
        held.resize(l + 1);
        isHeld.resize(l + 1, 0);
    }
    held[l] = l < last.size() ? last[l] : Sparse{};
    // A separate flag is needed because an empty held pose still replaces the `from` source.
    isHeld[l] = 1;
}

void AnimatorPose::Release(int layer) {
    if (static_cast<size_t>(layer) < isHeld.size()) {
        isHeld[static_cast<size_t>(layer)] = 0;
        held[static_cast<size_t>(layer)].clear();
    }
}

// Only for a binding already found to be bound: the transform, target and field are used
// unchecked.
AnimatorPose::Value AnimatorPose::Read(const Binding& b) const {
    const Transform* t = b.transform.Get();
    switch (b.property) {
    case Property::Position:
        return {t->LocalPosition().x, t->LocalPosition().y, t->LocalPosition().z, 0};
    case Property::Rotation:
        return FromRotation(t->LocalRotation());
    case Property::Scale:
        return {t->LocalScale().x, t->LocalScale().y, t->LocalScale().z, 0};
    case Property::Float:
        break;
    }
    const ComponentFieldRegistry::Field* f = FindField(b.component, b.field);
    const nlohmann::json v = f->read(*b.target, ObjectReferenceMap());
    return {v.is_number() ? v.get<float>() : 0, 0, 0, 0};
}

// Unlike Read, this copes with a binding that never resolved and with a transform or component
// that is now null, by writing nothing.
void AnimatorPose::Write(const Binding& b, const Value& v) const {
    Transform* t = b.transform.Get();
    if (!b.bound || t == nullptr) {
        return;
    }
    switch (b.property) {
    case Property::Position:
        t->SetLocalPosition({v[0], v[1], v[2]});
        return;
    case Property::Rotation:
        t->SetLocalRotation(AsRotation(v));
        return;
    case Property::Scale:
        t->SetLocalScale({v[0], v[1], v[2]});
        return;
    case Property::Float:
        break;
    }
    if (Component* c = b.target.Get()) {
        if (const ComponentFieldRegistry::Field* f = FindField(b.component, b.field)) {
            f->write(*c, v[0], ObjectReferenceMap());
        }
    }
}

int AnimatorPose::BindingOf(Transform& root, const ClipCurve& curve) {
    auto same = [&curve](const Binding& b) {
        return b.property == curve.property && b.path == curve.path && b.component == curve.component &&
               b.field == curve.field;
    };
    auto found = std::ranges::find_if(bindings, same);
    int index = static_cast<int>(found - bindings.begin());
    if (found == bindings.end()) {
        // A curve that resolves to nothing still gets a binding. Its index keeps the clip's list
        // aligned with its curves, and later lookups find it, so the warning is logged once per
        // property until Reset.
        Binding b{curve.path, curve.property, curve.component, curve.field, {}, {}, {}, false};
        b.transform = root.Find(curve.path);
        if (b.transform && curve.property == Property::Float) {
            b.target = FindComponent(b.transform->GetGameObject(), curve.component);
            const ComponentFieldRegistry::Field* f = FindField(curve.component, curve.field);
            // The field must currently read as a number, since its value travels as a float in the
            // first element.
            b.bound = b.target && f != nullptr && f->read(*b.target, ObjectReferenceMap()).is_number();
        } else {
            b.bound = b.transform.Get() != nullptr;
        }
        if (b.bound) {
            b.defaultValue = Read(b);
        } else {
            Log::Warning("animation: " + root.GetGameObject().Name() + " has nothing at '" + curve.path +
                         "' for a curve" +
                         (curve.field.empty() ? "" : " of " + curve.component + "." + curve.field));
        }
        bindings.push_back(std::move(b));
        pose.push_back(bindings.back().defaultValue);
        fromValue.push_back({});
        toValue.push_back({});
        fromMark.push_back(0);
        toMark.push_back(0);
    }
    return index;
}

void AnimatorPose::Sample(Transform& root, const Source& source, bool additive, std::vector<Value>& out,
                          std::vector<int>& mark) {
    if (source.clip == nullptr) {
        return;
    }
    const AnimationClip& clip = *source.clip;
    ClipBindings& known = byClip[&clip];
    // Indices are kept per clip and looked up again only when the clip's curve version changes,
    // which spares the linear search in BindingOf on each evaluation.
    if (known.curvesVersion != clip.CurvesVersion()) {
        known.curvesVersion = clip.CurvesVersion();
        known.bindings.clear();
        for (const ClipCurve& curve : clip.Curves()) {
            known.bindings.push_back(BindingOf(root, curve));
        }
    }
    const double t = clip.SampleTime(source.time, source.loop);
    for (size_t c = 0; c < known.bindings.size(); ++c) {
        const ClipCurve& curve = clip.Curves()[c];
        const int b = known.bindings[c];
        const auto i = static_cast<size_t>(b); // `out` and `mark` have grown with a new binding
        out[i] =
            additive ? Difference(curve.property, curve.Evaluate(t), curve.Evaluate(0)) : curve.Evaluate(t);
        // If two curves of a clip share a binding, the later value stands, but the index is listed
        // once so that it is not combined twice.
        if (mark[i] != pass) {
            mark[i] = pass;
            touched.push_back(b);
        }
    }
}

void AnimatorPose::Evaluate(Transform& root, std::span<const Layer> layers) {
    const bool anyCurves = std::ranges::any_of(layers, [](const Layer& l) {
        return (l.from.clip != nullptr && !l.from.clip->Curves().empty()) ||
               (l.to.clip != nullptr && !l.to.clip->Curves().empty());
    });
    // With bindings present the evaluation goes on even when no clip has curves, so that
    // properties can return to their defaults.
    if (bindings.empty() && !anyCurves) {
        return;
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
        pose[i] = bindings[i].defaultValue;
    }
    animated.assign(bindings.size(), 0);
    last.resize(std::max(last.size(), layers.size()));
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& layer = layers[l];
        last[l].clear();
        // The base layer ignores its weight and, below, its blending: it is a full override.
        const float weight = l == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        if (weight <= 0) {
            continue;
        }
        const bool additive = l > 0 && layer.blending == Blending::Additive;
        // A new pass number makes the marks of earlier layers stale without clearing the arrays.
        ++pass;
        touched.clear();
        if (l < isHeld.size() && isHeld[l]) {
            for (const auto& [b, v] : held[l]) {
                fromValue[static_cast<size_t>(b)] = v;
                fromMark[static_cast<size_t>(b)] = pass;
                touched.push_back(b);
            }
        } else {
            Sample(root, layer.from, additive, fromValue, fromMark);
        }
        const size_t fromCount = touched.size();
        Sample(root, layer.to, additive, toValue, toMark);
        // With `from` setting bindings 0 and 1 and `to` setting 1 and 2, the list is 0, 1, 1, 2:
        // the second 1 is skipped, and 2 fades in from the value below.
        for (size_t k = 0; k < touched.size(); ++k) {
            const auto i = static_cast<size_t>(touched[k]);
            if (k >= fromCount && fromMark[i] == pass) {
                continue; // already combined with its `from` value
            }
            const Property p = PropertyOf(touched[k]);
            // What a side without a curve contributes: no change for an additive layer, the pose
            // built so far for an override one.
            const Value below = additive ? NoDifference(p) : pose[i];
            const Value a = fromMark[i] == pass ? fromValue[i] : below;
            const Value v =
                layer.fade > 0 ? Blend(p, a, toMark[i] == pass ? toValue[i] : below, layer.fade) : a;
            // Stored before the layer weight is applied. Holding a weighted value would apply the
            // weight a second time in later evaluations.
            last[l].emplace_back(touched[k], v);
            // Sampling may have added bindings since this array was sized.
            animated.resize(bindings.size(), 0);
            animated[i] = 1;
            pose[i] = additive ? Add(p, pose[i], v, weight) : Blend(p, pose[i], v, weight);
        }
    }
    // Writing waits until here so that defaults of bindings first met in this evaluation are read
    // before it changes the scene.
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (restoreUnanimated || (i < animated.size() && animated[i])) {
            Write(bindings[i], pose[i]);
        }
    }
}

} // namespace Engine
