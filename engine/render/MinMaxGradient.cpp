/*
 * Reads, stores and evaluates colours given as one colour, a pair, a gradient or a pair of
 * gradients. Read tells the forms apart by their JSON shape and checks them, then SetGradient or
 * SetGradients bakes each gradient into a table through Gradient::Evaluate. The keys are kept as
 * well, because Store writes those and not the samples.
 */
#include "engine/render/MinMaxGradient.h"

#include "engine/assets/VectorJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(std::string_view where, std::string_view fault) {
    throw std::runtime_error(std::string(where) + ": " + std::string(fault));
}

// Alpha is 1 when left out, so [1, 0, 0] is opaque red.
Color ReadColor(const json& stored, std::string_view where) {
    if (!stored.is_array() || stored.size() < 3 || stored.size() > 4 ||
        !std::ranges::all_of(stored, [](const json& v) { return v.is_number(); })) {
        Fail(where, "a colour is [r, g, b] or [r, g, b, a]");
    }
    return {stored[0].get<float>(), stored[1].get<float>(), stored[2].get<float>(),
            stored.size() == 4 ? stored[3].get<float>() : 1.0f};
}

Gradient ReadGradient(const json& stored, std::string_view where) {
    if (!stored.is_object() || !stored.contains("times") || !stored.contains("colors") ||
        !stored["times"].is_array() || !stored["colors"].is_array()) {
        Fail(where, "a gradient needs \"times\" and \"colors\"");
    }
    Gradient g;
    for (const json& t : stored["times"]) {
        // Equal times are allowed and make a hard step between two colours. The finite test is
        // needed because a NaN would pass the order test.
        if (!t.is_number() || !std::isfinite(t.get<float>()) ||
            (!g.times.empty() && t.get<float>() < g.times.back())) {
            Fail(where, "gradient times must be finite numbers in order");
        }
        g.times.push_back(t.get<float>());
    }
    for (const json& c : stored["colors"]) {
        g.colors.push_back(ReadColor(c, where));
    }
    if (g.times.empty()) {
        Fail(where, "a gradient has no keys");
    }
    // Evaluate uses one index for both lists, so a shorter colour list would be read past its end.
    if (g.times.size() != g.colors.size()) {
        Fail(where,
             std::to_string(g.colors.size()) + " colours for " + std::to_string(g.times.size()) + " times");
    }
    return g;
}

json StoreGradient(const Gradient& g) {
    return {{"times", g.times}, {"colors", g.colors}};
}

} // namespace

// An empty gradient is white, and outside the keys the nearest end colour holds. The colour list
// must be as long as the times.
Color Gradient::Evaluate(float t) const {
    if (times.empty()) {
        return Color::White();
    }
    // Finds the first key later than t, so hi - 1 is the last key at or before it. With times 0,
    // 0.5 and 1, t = 0.25 gives hi = 1 and a blend of 0.5. At a repeated time the later key's
    // colour wins.
    const auto upper = std::upper_bound(times.begin(), times.end(), t);
    const auto hi = static_cast<size_t>(upper - times.begin());
    if (hi == 0) {
        return colors.front();
    }
    if (hi == times.size()) {
        return colors.back();
    }
    const float span = times[hi] - times[hi - 1];
    return MinMaxGradient::Lerp(colors[hi - 1], colors[hi], span > 0 ? (t - times[hi - 1]) / span : 0);
}

// The loop includes kSamples itself, so the last entry is the colour at exactly t = 1.
MinMaxGradient::Table MinMaxGradient::Bake(const Gradient& g) {
    Table table{};
    for (int i = 0; i <= kSamples; ++i) {
        table[static_cast<size_t>(i)] = g.Evaluate(static_cast<float>(i) / kSamples);
    }
    return table;
}

void MinMaxGradient::SetGradient(Gradient g) {
    // Checked before anything changes, so a refused gradient leaves the current value intact.
    if (g.times.empty()) {
        throw std::invalid_argument("a gradient has no keys");
    }
    mode = Mode::Gradient;
    maxTable = Bake(g);
    gradientMax = std::move(g);
}

void MinMaxGradient::SetGradients(Gradient min, Gradient max) {
    if (min.times.empty() || max.times.empty()) {
        throw std::invalid_argument("a gradient has no keys");
    }
    mode = Mode::TwoGradients;
    // Both tables are baked before the moves below take the keys away.
    minTable = Bake(min);
    maxTable = Bake(max);
    gradientMin = std::move(min);
    gradientMax = std::move(max);
}

MinMaxGradient MinMaxGradient::Read(const json& stored, std::string_view where) {
    // An array can only be a plain colour; the other forms are objects.
    if (stored.is_array()) {
        return ReadColor(stored, where);
    }
    MinMaxGradient out;
    if (stored.is_object() && stored.contains("times")) {
        out.SetGradient(ReadGradient(stored, where));
    } else if (stored.is_object() && stored.contains("min") && stored.contains("max")) {
        const json& lo = stored["min"];
        const json& hi = stored["max"];
        // The form of min decides for both: a colour there requires a colour for max, and anything
        // else is read as two gradients.
        if (lo.is_array()) {
            out = ReadColor(hi, std::string(where) + ".max");
            // Set after the assignment above, which replaces the value with a single colour. That
            // colour serves as the max end, and min has its own field.
            out.mode = Mode::TwoColors;
            out.colorMin = ReadColor(lo, std::string(where) + ".min");
        } else {
            out.SetGradients(ReadGradient(lo, std::string(where) + ".min"),
                             ReadGradient(hi, std::string(where) + ".max"));
        }
    } else {
        Fail(where, "expected a colour, {\"min\", \"max\"} or a gradient of \"times\" and \"colors\"");
    }
    return out;
}

json MinMaxGradient::Store(const MinMaxGradient& value) {
    // The value itself yields its single colour, which is the whole of a plain colour and the max
    // of a pair, matching how Read fills it.
    const Color& constant = value;
    switch (value.mode) {
    case Mode::Color:
        return constant;
    case Mode::TwoColors:
        return {{"min", value.colorMin}, {"max", constant}};
    case Mode::Gradient:
        return StoreGradient(value.gradientMax);
    case Mode::TwoGradients:
        return {{"min", StoreGradient(value.gradientMin)}, {"max", StoreGradient(value.gradientMax)}};
    }
    return constant;
}

} // namespace Engine
