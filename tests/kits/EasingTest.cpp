/*
 * Compares each easing curve with precomputed values at a quarter, half and three quarters of the
 * way, and requires exactly 0 and 1 at the ends. A second test fixes the number of each ease and
 * the fallback for numbers outside the range.
 */
#include "kits/Easing.h"

#include <gtest/gtest.h>

namespace {

using Kits::Ease;
using Kits::Easing;

// One row per ease, with the expected outputs for inputs 0.25, 0.5 and 0.75. InQuad, for example,
// is t squared: 0.0625, 0.25 and 0.5625. Values below 0 or above 1 are right for the elastic and
// back curves: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975.
struct Case {
    Ease ease;
    float quarter, half, threeQuarters;
};

// The closed forms of the easing equations (default overshoot 1.70158, elastic period 0.3 and 0.45 for
// in-out), evaluated apart from the code under test.
constexpr Case kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.07612047f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375f, 0.9960938f},
    {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.96875f, 0.9990234f},
    {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::InExpo, 0.005524272f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, 0.03175416f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
    {Ease::InElastic, -0.005524272f, -0.015625f, 0.08838835f},
    {Ease::OutElastic, 0.9116117f, 1.015625f, 1.005524f},
    {Ease::InOutElastic, 0.01196944f, 0.5f, 0.9880306f},
    {Ease::InBack, -0.06413656f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.087697f, 1.064137f},
    {Ease::InOutBack, -0.09968184f, 0.5f, 1.099682f},
    {Ease::InBounce, 0.02734375f, 0.234375f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.765625f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
};

TEST(EasingTest, EveryEaseMatchesItsClosedForm) {
    // Guards against a row being dropped, which the loop alone would not notice.
    ASSERT_EQ(std::size(kCases), 31u);
    for (const Case& c : kCases) {
        const int n = static_cast<int>(c.ease);
        // The ends are compared exactly, with no tolerance. The plain formula for InExpo, 2^(10(t
        // - 1)), gives about 0.00098 at 0, so such curves need their ends handled separately.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0), 0) << n;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 2e-6f) << n;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 2e-6f) << n;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.threeQuarters, 2e-6f) << n;
        EXPECT_EQ(Easing::Evaluate(c.ease, 1), 1) << n;
    }
}

TEST(EasingTest, NumbersNameTheEasesAndOthersGiveTheDefault) {
    // Numbers convert to eases and back unchanged, so reordering the enum would change what a
    // stored number means; the three named checks below pin the order at its start, middle and
    // end.
    for (int n = 1; n <= 31; ++n) {
        EXPECT_EQ(static_cast<int>(Easing::FromNumber(n)), n);
    }
    EXPECT_EQ(Easing::FromNumber(1), Ease::Linear);
    EXPECT_EQ(Easing::FromNumber(11), Ease::InQuart);
    EXPECT_EQ(Easing::FromNumber(31), Ease::InOutBounce);
    // 0 and 32 are the nearest values on either side of the valid range 1 to 31.
    for (int n : {0, -1, 32, 99}) {
        EXPECT_EQ(Easing::FromNumber(n), Easing::Default) << n;
    }
    // Unset is not an error for Evaluate: it gives the same result as the default ease, so exact
    // equality holds.
    EXPECT_EQ(Easing::Evaluate(Ease::Unset, 0.5f), Easing::Evaluate(Easing::Default, 0.5f));
}

} // namespace
