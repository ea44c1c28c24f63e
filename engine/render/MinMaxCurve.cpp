/*
 * Reads, stores and samples particle values that are a constant, a range, a curve or a pair of
 * curves. Read checks the JSON and passes curves to SetCurve or SetCurves, which bake them into
 * fixed tables that Evaluate samples; the original keys are kept beside the tables for Max and
 * Store. The multiplier travels apart from the shape, so both must be kept together.
 */
#include "engine/render/MinMaxCurve.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(std::string_view where, std::string_view fault) {
    throw std::runtime_error(std::string(where) + ": " + std::string(fault));
}

// {"times": [...], "values": [...]} with an optional "interpolation", as one-value clip curves are stored.
ClipCurve ReadCurve(const json& stored, std::string_view where) {
    if (!stored.is_object() || !stored.contains("times") || !stored.contains("values")) {
        Fail(where, "a curve needs \"times\" and \"values\"");
    }
    // The stored form has no property name, so one is supplied for the parser and StoreCurve
    // strips it again.
    json curve = {
        {"property", "ParticleSystem.value"}, {"times", stored["times"]}, {"values", stored["values"]}};
    if (stored.contains("interpolation")) {
        curve["interpolation"] = stored["interpolation"];
    }
    ClipCurve out = ClipCurve::Parse(curve, std::string(where));
    // Caught here so that the error names the place in the data, before SetCurve would throw a
    // different exception type.
    if (out.times.empty()) {
        Fail(where, "a curve has no keys");
    }
    return out;
}

json StoreCurve(const ClipCurve& curve) {
    json out = curve.ToJson();
    out.erase("path");
    out.erase("property");
    return out;
}

// A missing multiplier counts as 1.
float ReadScalar(const json& stored, std::string_view where) {
    const json m = stored.value("multiplier", json(1.0f));
    if (!m.is_number()) {
        Fail(where, "\"multiplier\" is not a number");
    }
    return m.get<float>();
}

} // namespace

float MinMaxCurve::Max(float scalar) const {
    // An empty curve counts as 0, since max_element on an empty range gives nothing that can be
    // dereferenced.
    auto peak = [](const ClipCurve& c) {
        return c.values.empty() ? 0.0f : *std::ranges::max_element(c.values);
    };
    switch (mode) {
    case Mode::Constant:
        return scalar;
    case Mode::TwoConstants:
        return std::max(constantMin, constantMax) * scalar;
    case Mode::Curve:
        return peak(curveMax) * scalar;
    case Mode::TwoCurves:
        return std::max(peak(curveMin), peak(curveMax)) * scalar;
    }
    return scalar;
}

// Takes kSamples + 1 evenly spaced samples, both ends included, of the curve's first component. At
// t = 0.51 a lookup lands on 32.64 and blends entries 32 and 33. Changing a curve means baking
// again, or Evaluate keeps giving the old values.
MinMaxCurve::Table MinMaxCurve::Bake(const ClipCurve& curve) {
    Table table{};
    for (int i = 0; i <= kSamples; ++i) {
        table[static_cast<size_t>(i)] = curve.Evaluate(static_cast<double>(i) / kSamples)[0];
    }
    return table;
}

void MinMaxCurve::SetCurve(ClipCurve curve) {
    if (curve.times.empty()) {
        throw std::invalid_argument("a curve has no keys");
    }
    mode = Mode::Curve;
    // Baked before the move, which may leave the source without keys.
    maxTable = Bake(curve);
    curveMax = std::move(curve);
}

void MinMaxCurve::SetCurves(ClipCurve min, ClipCurve max) {
    if (min.times.empty() || max.times.empty()) {
        throw std::invalid_argument("a curve has no keys");
    }
    mode = Mode::TwoCurves;
    minTable = Bake(min);
    maxTable = Bake(max);
    curveMin = std::move(min);
    curveMax = std::move(max);
}

void MinMaxCurve::Read(const json& stored, std::string_view where, MinMaxCurve& shape, float& scalar) {
    // Built aside and handed over at the end, so a failed read leaves the caller's shape and
    // scalar as they were.
    MinMaxCurve out;
    float value = 1;
    if (stored.is_number()) {
        value = stored.get<float>();
    } else if (stored.is_object() && stored.contains("times")) {
        out.SetCurve(ReadCurve(stored, where));
        value = ReadScalar(stored, where);
    } else if (stored.is_object() && stored.contains("min") && stored.contains("max")) {
        const json& lo = stored["min"];
        const json& hi = stored["max"];
        if (lo.is_number() && hi.is_number()) {
            out.mode = Mode::TwoConstants;
            out.constantMin = lo.get<float>();
            out.constantMax = hi.get<float>();
        } else {
            // One number beside one curve also ends here and is refused by ReadCurve, with .min or
            // .max in the message.
            out.SetCurves(ReadCurve(lo, std::string(where) + ".min"),
                          ReadCurve(hi, std::string(where) + ".max"));
        }
        // For example, min 2, max 4 and multiplier 0.5 give (2 + 2 * 0.5) * 0.5 = 1.5 at random
        // 0.5.
        value = ReadScalar(stored, where);
    } else {
        Fail(where, "expected a number, {\"min\", \"max\"} or a curve of \"times\" and \"values\"");
    }
    shape = std::move(out);
    scalar = value;
}

// A constant is written as the bare scalar, since its shape holds nothing else; the other forms
// carry the scalar as their multiplier, which Read takes back.
json MinMaxCurve::Store(const MinMaxCurve& shape, float scalar) {
    switch (shape.mode) {
    case Mode::Constant:
        return scalar;
    case Mode::TwoConstants:
        return {{"min", shape.constantMin}, {"max", shape.constantMax}, {"multiplier", scalar}};
    case Mode::Curve: {
        json out = StoreCurve(shape.curveMax);
        out["multiplier"] = scalar;
        return out;
    }
    case Mode::TwoCurves:
        return {
            {"min", StoreCurve(shape.curveMin)}, {"max", StoreCurve(shape.curveMax)}, {"multiplier", scalar}};
    }
    return scalar;
}

} // namespace Engine
