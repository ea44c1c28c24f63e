/*
 * Parses, samples and writes keyframe curves whose values lie in one flat array, with a fixed
 * number of floats per key. Parse checks what Evaluate then relies on without testing: ordered
 * times and exactly as many values as the keys need. Evaluate finds the two keys around a time and
 * holds, blends or splines between them. ToJson writes the form that Parse reads.
 */
#include "engine/assets/ClipCurve.h"

#include "engine/core/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The order must match Interpolation: Parse casts an index in this table to the enum, and ToJson
// uses the enum as the index.
constexpr std::array<const char*, 3> kInterpolations{"linear", "step", "cubic"};
// Follows the order of Property in the same way. Float has no entry, as it is written
// "component.field" instead.
constexpr std::array<const char*, 3> kTransformProperties{"position", "rotation", "scale"};

} // namespace

int ClipCurve::Components() const {
    switch (property) {
    case Property::Rotation:
        return 4;
    case Property::Float:
        return 1;
    default:
        return 3;
    }
}

ClipCurve::Value ClipCurve::Evaluate(double t) const {
    Value out{};
    const auto n = static_cast<size_t>(Components());
    // A cubic key holds three groups of n floats. For a position n is 3 and the stride 9, so key 2
    // starts at 18, its value at 21 and its out-tangent at 24.
    const size_t stride = interpolation == Interpolation::Cubic ? 3 * n : n;
    const size_t valueAt = interpolation == Interpolation::Cubic ? n : 0; // the value inside a cubic key
    auto key = [&](size_t k, size_t part) { return values[k * stride + part]; };
    if (times.empty()) {
        return out;
    }
    // Finds the first key strictly after `t`, so a time that falls on a key starts from that key:
    // times 0, 1, 2 at t = 1 give hi = 2. Where keys share a time the last of them wins, which
    // allows a sudden jump.
    const auto upper = std::upper_bound(times.begin(), times.end(), static_cast<float>(t));
    const size_t hi = static_cast<size_t>(upper - times.begin());
    // Before the first key this holds key 0, and from the last key on it holds the last; a step
    // curve holds the key before `t` everywhere.
    if (hi == 0 || hi == times.size() || interpolation == Interpolation::Step) {
        const size_t k = hi == 0 ? 0 : hi - 1;
        for (size_t c = 0; c < n; ++c) {
            out[c] = key(k, valueAt + c);
        }
    } else {
        const size_t lo = hi - 1;
        const double span = times[hi] - times[lo];
        // The fraction of the way between the keys: times 2 and 4 at t = 2.5 give 0.25.
        const double s = span > 0 ? (t - times[lo]) / span : 0;
        if (interpolation == Interpolation::Linear && property == Property::Rotation) {
            const Quaternion q =
                Quaternion::Slerp({key(lo, 0), key(lo, 1), key(lo, 2), key(lo, 3)},
                                  {key(hi, 0), key(hi, 1), key(hi, 2), key(hi, 3)}, static_cast<float>(s));
            out = {q.x, q.y, q.z, q.w};
        } else if (interpolation == Interpolation::Linear) {
            for (size_t c = 0; c < n; ++c) {
                out[c] = static_cast<float>(key(lo, c) + (key(hi, c) - key(lo, c)) * s);
            }
        } else {
            // Cubic Hermite between the two values, the tangents scaled by the key span.
            const double s2 = s * s, s3 = s2 * s;
            // At s = 0 only h00 is 1 and at s = 1 only h01 is, the rest being 0, so the curve
            // passes through its keys. Halfway, the values weigh 0.5 each and the tangents 0.125
            // and -0.125.
            const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                         h11 = s3 - s2;
            for (size_t c = 0; c < n; ++c) {
                // The segment leaves by the out-tangent of the lower key (offset 2n) and arrives
                // by the in-tangent of the upper one (offset 0).
                out[c] = static_cast<float>(h00 * key(lo, n + c) + h10 * span * key(lo, 2 * n + c) +
                                            h01 * key(hi, n + c) + h11 * span * key(hi, c));
            }
        }
    }
    // Splining the four components separately changes the quaternion's length, and stored keys
    // need not have length 1 either. A zero length cannot be divided by, so it becomes the
    // identity rotation.
    if (property == Property::Rotation) {
        const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
        if (length > 0) {
            for (float& v : out) {
                v /= length;
            }
        } else {
            out = {0, 0, 0, 1};
        }
    }
    return out;
}

ClipCurve ClipCurve::Parse(const json& j, const std::string& where) {
    if (!j.is_object()) {
        Fail(where + ": a curve is not an object");
    }
    ClipCurve curve;
    try {
        curve.path = j.value("path", std::string());
        const std::string property = j.at("property").get<std::string>();
        const auto transform = std::ranges::find(kTransformProperties, property);
        if (transform != kTransformProperties.end()) {
            curve.property = static_cast<Property>(transform - kTransformProperties.begin());
        } else if (const size_t dot = property.find('.');
                   dot != std::string::npos && dot > 0 && dot + 1 < property.size()) {
            curve.property = Property::Float;
            curve.component = property.substr(0, dot);
            curve.field = property.substr(dot + 1);
        } else {
            Fail(where + ": unknown curve property '" + property + "'");
        }
        const std::string interpolation = j.value("interpolation", std::string("linear"));
        const auto mode = std::ranges::find(kInterpolations, interpolation);
        if (mode == kInterpolations.end()) {
            Fail(where + ": unknown curve interpolation '" + interpolation + "'");
        }
        curve.interpolation = static_cast<Interpolation>(mode - kInterpolations.begin());
        curve.times = j.at("times").get<std::vector<float>>();
        curve.values = j.at("values").get<std::vector<float>>();
    } catch (const json::exception& e) {
        // Catches only JSON errors, such as a missing key or a wrong type. The std::runtime_error
        // that Fail throws inside the block passes by with its own message.
        Fail(where + ": a curve is malformed: " + e.what());
    }
    const std::string what = where + " curve '" + curve.path + "' " + j["property"].get<std::string>();
    for (size_t k = 0; k < curve.times.size(); ++k) {
        // NaN compares false with everything, so it needs the explicit finite test. Equal
        // neighbouring times are allowed.
        if (!std::isfinite(curve.times[k]) || curve.times[k] < 0 ||
            (k > 0 && curve.times[k] < curve.times[k - 1])) {
            Fail(what + ": key times must be finite, from 0 up and in order");
        }
    }
    // Three linear rotation keys need 3 * 4 = 12 values, and three cubic ones 3 * 12 = 36.
    const size_t perKey =
        static_cast<size_t>(curve.Components()) * (curve.interpolation == Interpolation::Cubic ? 3 : 1);
    if (curve.values.size() != curve.times.size() * perKey) {
        Fail(what + ": " + std::to_string(curve.values.size()) + " values for " +
             std::to_string(curve.times.size()) + " keys of " + std::to_string(perKey));
    }
    if (std::ranges::any_of(curve.values, [](float v) { return !std::isfinite(v); })) {
        Fail(what + ": a value is not finite");
    }
    return curve;
}

json ClipCurve::ToJson() const {
    const std::string name = property == Property::Float
                                 ? component + "." + field
                                 : kTransformProperties[static_cast<size_t>(property)];
    return {{"path", path},
            {"property", name},
            {"interpolation", kInterpolations[static_cast<size_t>(interpolation)]},
            {"times", times},
            {"values", values}};
}

} // namespace Engine
