/*
 * Covers the conversion of elements held in std::any, measures on the ground plane, and setters
 * that change one coordinate or dimension and leave the others alone. Get treats an absent or
 * empty element as the type's default, but throws for a present one that it cannot convert. The
 * transform tests place a child under a moved parent, so that local and world coordinates differ
 * and a mix-up of the two shows.
 */
#include "foundation/QuernExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "foundation/ComponentExtensions.h"
#include "support/EngineFixture.h"

#include <any>
#include <string>
#include <vector>

namespace {

using Quern::QuernExtensions;

TEST(QuernExtensionsTest, GetConvertsTheElementOrGivesTheDefault) {
    // The bare literal "12" is stored as const char* and not as std::string, so both kinds of text
    // need a conversion.
    const std::vector<std::any> args{1,    std::string("7"), 2.5, 3.5, std::string("True"), std::any(), "12",
                                     0.25f};
    EXPECT_EQ(QuernExtensions::Get<int>(args, 2), 2); // 2.5 rounds half to even
    EXPECT_EQ(QuernExtensions::Get<int>(args, 3), 4);
    EXPECT_EQ(QuernExtensions::Get<int>(args, 0), 1);
    EXPECT_EQ(QuernExtensions::Get<int>(args, 1), 7);
    EXPECT_EQ(QuernExtensions::Get<int>(args, 6), 12);
    // An empty element, an index one past the end and a negative index all give the default
    // instead of throwing.
    EXPECT_EQ(QuernExtensions::Get<int>(args, 5), 0);
    EXPECT_EQ(QuernExtensions::Get<int>(args, 8), 0);
    EXPECT_EQ(QuernExtensions::Get<int>(args, -1), 0);
    EXPECT_EQ(QuernExtensions::Get<std::string>(args, 0), "1");
    EXPECT_EQ(QuernExtensions::Get<std::string>(args, 2), "2.5");
    EXPECT_EQ(QuernExtensions::Get<std::string>(args, 8), "");
    EXPECT_FLOAT_EQ(QuernExtensions::Get<float>(args, 1), 7.0f);
    EXPECT_DOUBLE_EQ(QuernExtensions::Get<double>(args, 7), 0.25);
    EXPECT_TRUE(QuernExtensions::Get<bool>(args, 4));
    EXPECT_TRUE(QuernExtensions::Get<bool>(args, 0));
    EXPECT_EQ(QuernExtensions::Get<std::int64_t>(args, 1), 7);

    // The exception type tells the failures apart: out_of_range for a number that does not fit,
    // such as 300 in eight bits, invalid_argument for text that is no number, and bad_any_cast for
    // a type without a conversion. Text that is not a bool also gives bad_any_cast.
    const std::vector<std::any> bad{std::string("x"), std::vector<int>{1}, 1e20, std::string("300")};
    EXPECT_THROW(QuernExtensions::Get<int>(bad, 2), std::out_of_range);
    EXPECT_THROW(QuernExtensions::Get<std::uint8_t>(bad, 3), std::out_of_range);
    EXPECT_THROW(QuernExtensions::Get<int>(bad, 0), std::invalid_argument);
    EXPECT_THROW(QuernExtensions::Get<int>(bad, 1), std::bad_any_cast);
    EXPECT_THROW(QuernExtensions::Get<bool>(bad, 0), std::bad_any_cast);
}

TEST(QuernExtensionsTest, XzMeasuresSumInFloatAndRootInDouble) {
    // 1 + 1e-8 rounds to 1 in a 32-bit sum, so the distance is exactly 1.
    EXPECT_EQ(QuernExtensions::DistanceXZ({1, 50, 1e-4f}, {0, -3, 0}), 1.0);
    EXPECT_EQ(QuernExtensions::MagnitudeXZ({3, 9, 4}), 5.0);
    // The flag chooses the second coordinate: z when true, y when false.
    EXPECT_EQ(QuernExtensions::ToVector2({1, 2, 3}, true), (Engine::Vector2{1, 3}));
    EXPECT_EQ(QuernExtensions::ToVector2({1, 2, 3}, false), (Engine::Vector2{1, 2}));
    EXPECT_FLOAT_EQ(ComponentExtensions::Remap(5, 0, 10, 100, 200), 150);
    // Remap does not clamp: -1 lies half a source range below the start, and the result lies as
    // far below the target range.
    EXPECT_FLOAT_EQ(ComponentExtensions::Remap(-1, 0, 2, 0, 1), -0.5f);
}

// TEST and TEST_F cannot share a suite name, so the tests that need the engine get a suite of
// their own.
class TransformExtensionsTest : public EngineFixture {};

TEST_F(TransformExtensionsTest, OneCoordinateChangesInItsSpace) {
    Engine::GameObject& parent = Engine::GameObject::Create("parent");
    Engine::GameObject& child = Engine::GameObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.GetTransform().SetPosition({10, 20, 30});
    Engine::Transform& t = child.GetTransform();
    // The local position is set after the parent has moved, so the child starts at {1, 2, 3}
    // locally and {11, 22, 33} in the world.
    t.SetLocalPosition({1, 2, 3});

    QuernExtensions::SetLocalPositionY(t, 5);
    EXPECT_EQ(t.LocalPosition(), (Engine::Vector3{1, 5, 3}));
    // World x = 0 under a parent at x = 10 is local -10.
    QuernExtensions::SetPositionX(t, 0);
    EXPECT_EQ(t.LocalPosition(), (Engine::Vector3{-10, 5, 3}));
    // World and local writes alternate to show that neither disturbs the other axes. World y = 21
    // becomes local 21 - 20 = 1, and the later local z of 6 replaces the 33 - 30 = 3 set here.
    QuernExtensions::SetPositionZ(t, 33);
    QuernExtensions::SetLocalPositionX(t, 4);
    QuernExtensions::SetPositionY(t, 21);
    QuernExtensions::SetLocalPositionZ(t, 6);
    EXPECT_EQ(t.LocalPosition(), (Engine::Vector3{4, 1, 6}));
    EXPECT_FLOAT_EQ(QuernExtensions::GetPositionX(t), 14);
    EXPECT_FLOAT_EQ(QuernExtensions::GetPositionY(t), 21);
    EXPECT_FLOAT_EQ(QuernExtensions::GetPositionZ(t), 36);
    EXPECT_FLOAT_EQ(QuernExtensions::GetLocalPositionX(t), 4);
    EXPECT_FLOAT_EQ(QuernExtensions::GetLocalPositionY(t), 1);
    EXPECT_FLOAT_EQ(QuernExtensions::GetLocalPositionZ(t), 6);

    QuernExtensions::SetLocalScale(t, 2);
    EXPECT_EQ(t.LocalScale(), (Engine::Vector3{2, 2, 2}));
    QuernExtensions::SetLocalScaleZero(t);
    EXPECT_EQ(t.LocalScale(), Engine::Vector3::Zero());
}

TEST_F(TransformExtensionsTest, RectSizeChangesOneDimension) {
    Engine::GameObject& plain = Engine::GameObject::Create("plain");
    EXPECT_EQ(ComponentExtensions::rectTransform(plain.GetTransform()), nullptr);

    Engine::GameObject& ui = Engine::GameObject::Create("ui");
    Engine::RectTransform& rect = Engine::RectTransform::Of(ui);
    // The addresses are compared, so the helper has to return the same component and not merely an
    // equal one.
    EXPECT_EQ(ComponentExtensions::rectTransform(ui.GetTransform()), &rect);
    rect.SetSizeDelta({100, 50});
    // The height of 50 set before has to survive this call, just as the width of 30 has to survive
    // the next.
    QuernExtensions::SetWidth(rect, 30);
    EXPECT_EQ(rect.SizeDelta(), (Engine::Vector2{30, 50}));
    QuernExtensions::SetHeight(rect, 70);
    EXPECT_EQ(rect.SizeDelta(), (Engine::Vector2{30, 70}));
}

} // namespace
