/*
 * Computes eased progress from linear progress by picking one formula per Ease value. Short curves
 * are written in the switch, while bounce and elastic have helpers above it. Most in-out curves
 * are put together by InOut from their in curve; sine and elastic have their own formulas. Nothing
 * here keeps state or clamps t, so staying within 0..1 is up to the caller: InCirc, for one, gives
 * NaN above 1.
 */
#include "kits/Easing.h"

#include <cmath>
#include <numbers>

namespace Kits {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi / 2;
// Overshoot of the back curves, and its in-out form.
constexpr float Back = 1.70158f;
constexpr float BackInOut = Back * 1.525f;
// Period of the elastic curves (in-out stretches it by half).
constexpr float Period = 0.3f;
constexpr float PeriodInOut = Period * 1.5f;

// Four parabolas of the same width factor, each shifted to its own low point. As n equals d * d,
// neighbouring arcs meet at exactly 1. For t = 0.5 the second arc applies: t becomes about
// -0.0455, and 7.5625 * 0.00207 + 0.75 gives 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // The decaying wave only comes near 0 at the start, so the ends are returned exactly.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    // A quarter period of shift puts the sine at -1 when u is 0, which brings the curve to 1 at
    // the end.
    const float s = period / 4;
    const float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * Pi) / period);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    const float s = Period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * Pi) / Period) + 1;
}

// The second half is not the mirror of the first: the wave keeps its phase across the middle.
float InOutElastic(float t) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    if (t < 0.5f) {
        return InElastic(2 * t, PeriodInOut) / 2;
    }
    const float s = PeriodInOut / 4;
    // Runs 0..1 over the second half. At u = 0 the sine is -1, giving -1 / 2 + 1 = 0.5, where the
    // first half ends.
    const float u = 2 * t - 1;
    return std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * Pi) / PeriodInOut) / 2 + 1;
}

// In-out from an in curve: the in curve over the first half, its mirror over the second.
template <class In> float InOut(float t, In in) {
    // With u * u as the in curve, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Unset:
        // Recurses once only, as long as Default is not Unset itself.
        return Evaluate(Default, t);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return InOut(t, [](float u) { return u * u; });
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return InOut(t, [](float u) { return u * u * u; });
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
        return InOut(t, [](float u) { return u * u * u * u; });
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
        return InOut(t, [](float u) { return u * u * u * u * u; });
    case Ease::InExpo:
        // Without the test, t = 0 would give 2^-10, about 0.001, instead of 0.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        // InOut passes u = 0 at both t = 0 and t = 1, so this one test makes both ends exact.
        return InOut(t, [](float u) { return u <= 0 ? 0 : std::pow(2.0f, 10 * (u - 1)); });
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return InOut(t, [](float u) { return 1 - std::sqrt(1 - u * u); });
    case Ease::InElastic:
        return InElastic(t, Period);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBack:
        // Dips below 0 first: about -0.088 at t = 0.5.
        return t * t * ((Back + 1) * t - Back);
    case Ease::OutBack: {
        const float u = t - 1;
        return u * u * ((Back + 1) * u + Back) + 1;
    }
    case Ease::InOutBack:
        return InOut(t, [](float u) { return u * u * ((BackInOut + 1) * u - BackInOut); });
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(t, [](float u) { return 1 - OutBounce(1 - u); });
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

// Relies on Linear being the first and InOutBounce the last of an unbroken run. Unset's 0 is out
// of range too and gives Default.
Ease Easing::FromNumber(int number) {
    return number >= static_cast<int>(Ease::Linear) && number <= static_cast<int>(Ease::InOutBounce)
               ? static_cast<Ease>(number)
               : Default;
}

} // namespace Kits
