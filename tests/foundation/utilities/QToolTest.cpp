/*
 * Tests the general helpers of QTool: integer arithmetic and packing, ranges written as text,
 * splitting and formatting, clock arithmetic, folder access and the scene hierarchy. The plain
 * tests run without the engine fixture, while the scene tests build small trees of game objects on
 * it. Two tests change state that outlives a single call: one seeds the random generator, and the
 * other replaces the clock source and has to undo that before it ends.
 */
#include "foundation/QTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Quern::QTool;

// Compares the yaw with a tolerance instead of comparing quaternions, since rounding creeps in and
// a quaternion and its negation describe the same rotation.
bool TurnedAQuarter(const Engine::Quaternion& q) {
    return std::abs(q.EulerAngles().y - 90.0f) < 1e-3f;
}

TEST(QToolTest, PowersOfTwoAndDivisors) {
    // The result is the largest power of two that does not exceed the input: 1000 gives 512
    // although 1024 is nearer. INT_MAX gives 1 << 30, the highest power that an int can hold.
    const std::pair<int, int> nearest[] = {
        {1, 1}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {1000, 512}, {1024, 1024}, {1025, 1024}, {INT_MAX, 1 << 30}};
    for (const auto& [n, expected] : nearest) {
        EXPECT_EQ(QTool::GetNearestPower2(n), expected) << n;
    }
    // 0 has no bit set and would pass the common n & (n - 1) test, so it needs a check of its own.
    const std::pair<int, bool> pow2[] = {{0, false},      {1, true},        {2, true},  {6, false},
                                         {1 << 30, true}, {INT_MAX, false}, {-4, false}};
    for (const auto& [n, expected] : pow2) {
        EXPECT_EQ(QTool::CheckPow2(n), expected) << n;
    }
    // When the first number is zero or negative, the second comes back unchanged: -3 and 9 give 9,
    // not 3.
    const std::array<int, 3> gcd[] = {{12, 18, 6}, {18, 12, 6}, {7, 7, 7}, {1, 9, 1},
                                      {0, 5, 5},   {-3, 9, 9},  {17, 5, 1}};
    for (const auto& [a, b, expected] : gcd) {
        EXPECT_EQ(QTool::GetGCD(a, b), expected) << a << "," << b;
    }
}

TEST(QToolTest, PacksHalvesAndBack) {
    // The first argument is the low half and the second the high half.
    EXPECT_EQ(QTool::MakeDword(0x1234, 0xABCD), 0xABCD1234u);
    EXPECT_EQ(QTool::LoWord(0xABCD1234u), 0x1234);
    EXPECT_EQ(QTool::HiWord(0xABCD1234u), 0xABCD);
    // The low half must be widened as unsigned bits. Sign extension of -1 would fill the upper 32
    // bits with ones and bury the 1 that belongs there.
    EXPECT_EQ(QTool::MakeLong(-1, 1), 0x1FFFFFFFFLL);
    for (const auto& [low, high] :
         {std::pair{-1, -1}, std::pair{INT_MIN, INT_MAX}, std::pair{0, -2}, std::pair{7, 0}}) {
        const std::int64_t packed = QTool::MakeLong(low, high);
        EXPECT_EQ(QTool::LowInt(packed), low);
        EXPECT_EQ(QTool::HiInt(packed), high);
    }
    struct Record {
        std::int32_t a;
        float b;
    };
    const auto bytes = QTool::StructToBytes(Record{-5, 1.5f});
    const Record back = QTool::BytesToStruct<Record>(bytes);
    EXPECT_EQ(back.a, -5);
    EXPECT_EQ(back.b, 1.5f);
    // The record takes eight bytes, and from offset 1 just seven are left, so the read has to be
    // refused before it runs past the end.
    EXPECT_THROW(QTool::BytesToStruct<Record>(bytes, 1), std::out_of_range);
}

TEST(QToolTest, WaveNumbers) {
    EXPECT_EQ(QTool::GetWaveRandomNumber(""), 0.0f);
    EXPECT_EQ(QTool::GetWaveRandomNumber("3.5"), 3.5f);
    // A fixed seed makes the draws repeatable, so the checks that they come within 0.2 of both
    // ends do not depend on chance. "4~2" has its bounds reversed and must still stay within 2 to
    // 4.
    Engine::Random::InitState(3);
    // Both start values lie outside the range from 2 to 4, so the first draw replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 200; ++i) {
        for (const char* text : {"2-4", "4~2"}) {
            const float v = QTool::GetWaveRandomNumber(text);
            ASSERT_GE(v, 2.0f) << text;
            ASSERT_LE(v, 4.0f) << text;
            low = std::min(low, v), high = std::max(high, v);
        }
    }
    EXPECT_LT(low, 2.2f);
    EXPECT_GT(high, 3.8f);
    // Halves round to the even neighbour: 2.5 goes down to 2, while 3.5 goes up to 4.
    EXPECT_EQ(QTool::GetWaveRandomNumberInt("2.5"), 2);
    EXPECT_EQ(QTool::GetWaveRandomNumberInt("3.5"), 4);
    EXPECT_THROW(QTool::GetWaveRandomNumber("a-b"), std::invalid_argument);

    // A single number fills the first value and leaves the second at 0, so "5" is not the range
    // from 5 to 5. A third number is ignored.
    const std::pair<const char*, std::pair<float, float>> minMax[] = {
        {"3~7", {3, 7}}, {"5", {5, 0}}, {"1-2~3", {1, 2}}, {"", {0, 0}}};
    for (const auto& [text, expected] : minMax) {
        EXPECT_EQ(QTool::ParseMinMaxNumber(text), expected) << text;
    }

    struct Between {
        const char* text;
        float n;
        bool expected;
    };
    // Both ends belong to the range, and they may be written in either order. A single number has
    // to match exactly, and an empty text does not match even 0. The 9 in "2~5~9" does not widen
    // the range, so 7 is outside.
    const Between between[] = {{"", 0, false},   {"3", 3, true},       {"3", 4, false},     {"2~5", 2, true},
                               {"2~5", 5, true}, {"2~5", 5.1f, false}, {"2~5~9", 7, false}, {"5~2", 3, true}};
    for (const Between& c : between) {
        EXPECT_EQ(QTool::IsBetweenWave(c.text, c.n), c.expected) << c.text << " " << c.n;
    }
}

TEST(QToolTest, SplittingAndJoining) {
    // Items are trimmed before conversion, and the empty one between the two bars is dropped
    // instead of being read as a number.
    EXPECT_EQ(QTool::Split<int>(" 1| 2 ||3 "), (std::vector<int>{1, 2, 3}));
    // The second argument is a set of separators, not one string: a comma and a semicolon each
    // split on their own.
    EXPECT_EQ(QTool::Split<std::string>("a, b;;c", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(QTool::Split<float>(""), std::vector<float>{});
    EXPECT_THROW(QTool::Split<int>("1|x"), std::invalid_argument);

    // A key without a value gets 0, a blank entry is skipped, and a repeated key keeps its last
    // value, so a ends as 3.
    const auto dict = QTool::SplitToDict<std::string, int>("a:1, b:2 ,c, ,a:3", ',', ':');
    EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 3}, {"b", 2}, {"c", 0}}));
    // The item separator also follows the last pair.
    EXPECT_EQ(QTool::DictToSplitStr(std::map<std::string, int>{{"a", 1}, {"b", 2}}, ";", "="), "a=1;b=2;");

    // Whole items are compared, so b is not found inside bc. An empty text counts as holding one
    // empty item, whereas Split yields none for it.
    EXPECT_TRUE(QTool::IsContains("a|b|c", "b", '|'));
    EXPECT_FALSE(QTool::IsContains("a|bc", "b", '|'));
    EXPECT_TRUE(QTool::IsContains("", "", '|'));

    EXPECT_EQ(QTool::Format("{1}-{0}-{1}", "a", 2), "2-a-2");
    // Just the first match is returned, the whole text of it followed by its groups, so v3.4 does
    // not appear.
    EXPECT_EQ(QTool::Match("ver v1.22 and v3.4", R"(v(\d+)\.(\d+))"),
              (std::vector<std::string>{"v1.22", "1", "22"}));
    EXPECT_EQ(QTool::Match("none", R"(\d)"), std::vector<std::string>{});
}

TEST(QToolTest, TextForms) {
    // Letters after the first are lowered and double spaces survive. A word that starts with a
    // digit gets no capital further in.
    const std::pair<const char*, const char*> title[] = {
        {"hello wORLD  x", "Hello World  X"}, {"", ""}, {"9lives", "9lives"}};
    for (const auto& [in, out] : title) {
        EXPECT_EQ(QTool::ToTitleCase(in), out);
    }
    EXPECT_EQ(QTool::ToSentenceCase("hELLO. wORLD! is it? yes"), "Hello. World! Is it? Yes");

    for (const char* yes : {"12", "-3.5", " 7 ", "+2"}) {
        EXPECT_TRUE(QTool::IsNumber(yes)) << yes;
    }
    // The whole text has to form one number: an exponent without digits, a lone sign or a space
    // between digits is refused, while the outer spaces in " 7 " are not.
    for (const char* no : {"", "1e", "abc", "1 2", "-"}) {
        EXPECT_FALSE(QTool::IsNumber(no)) << no;
    }

    // INT64_MIN has no positive counterpart in 64 bits, so the sign cannot be handled by simply
    // negating the value before its digits are grouped.
    const std::pair<std::int64_t, const char*> grouped[] = {{0, "0"},
                                                            {999, "999"},
                                                            {1000, "1,000"},
                                                            {-1234567, "-1,234,567"},
                                                            {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& [n, text] : grouped) {
        EXPECT_EQ(QTool::NumberFormatTo3(n), text);
    }
    EXPECT_EQ(QTool::NumberFormatTo3(1234567, " "), "1 234 567");

    // Units with a count of zero are left out, except that 0 itself still prints its seconds.
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit.
    const std::pair<std::int64_t, const char*> times[] = {
        {0, "0秒"},     {59, "59秒"},   {3661, "1小时1分钟1秒"}, {90061, "1天1小时1分钟1秒"},
        {86400, "1天"}, {7200, "2小时"}};
    for (const auto& [s, text] : times) {
        EXPECT_EQ(QTool::HumanizeTimeString(s), text) << s;
    }
    // The units start at 10^4, 10^6, 10^7 and 10^8; the largest that fits is used, and the
    // remainder is cut, not rounded. 999999 / 10000 is 99.99 and prints as 99.
    const std::pair<std::int64_t, const char*> numbers[] = {{9999, "9999"},      {10000, "1万"},
                                                            {999999, "99万"},    {2500000, "2百万"},
                                                            {12345678, "1千万"}, {300000000, "3亿"}};
    for (const auto& [n, text] : numbers) {
        EXPECT_EQ(QTool::HumanizeNumber(n), text) << n;
    }

    EXPECT_EQ(QTool::MD5_bytes("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The short form is the middle of the full digest: eight hex digits are dropped at each end.
    EXPECT_EQ(QTool::MD5_16bit("abc"), "3cd24fb0d6963f7d");
    // An empty list yields the element type's default value instead of failing.
    EXPECT_EQ(QTool::GetRandomItemFromList(std::vector<int>{}), 0);
    EXPECT_EQ(QTool::GetRandomItemFromList(std::vector<int>{5}), 5);
    EXPECT_TRUE(QTool::ArraysEqual(std::vector<int>{1, 2}, std::array<int, 2>{1, 2}));
    EXPECT_FALSE(QTool::ArraysEqual(std::vector<int>{1, 2}, std::vector<int>{1}));
}

TEST(QToolTest, UtcClockArithmetic) {
    using namespace std::chrono;
    // The clock is frozen at this instant so that the deltas come out exact. 1700000000 / 86400 is
    // about 19675.9, and the day number drops the fraction.
    const Engine::SystemClock::TimePoint now{milliseconds(1700000000123)};
    Engine::SystemClock::SetSource([now] { return now; });
    EXPECT_EQ(QTool::GetUtcMilliseconds(), 1700000000123);
    EXPECT_EQ(QTool::GetUtcSeconds(), 1700000000);
    EXPECT_EQ(QTool::GetUtcDay(), 19675);
    EXPECT_DOUBLE_EQ(QTool::GetDeltaMinutes(now - seconds(90)), 1.5);
    EXPECT_DOUBLE_EQ(QTool::GetDeltaHours(now - minutes(90)), 1.5);
    // A delta is the current time minus the argument, so a moment twelve hours ahead is negative.
    EXPECT_DOUBLE_EQ(QTool::GetDeltaDay(now + hours(12)), -0.5);
    // The second argument is an offset in hours that is added to the time, and it may be negative.
    EXPECT_EQ(QTool::GetDateTimeByUtcSeconds(10, 8), Engine::SystemClock::TimePoint(seconds(10) + hours(8)));
    EXPECT_EQ(QTool::GetDateTimeByUtcMilliseconds(1500, -1),
              Engine::SystemClock::TimePoint(milliseconds(1500) - hours(1)));
    // The frozen clock would otherwise stay installed for later tests. EXPECT checks do not stop a
    // test when they fail, so this line is still reached.
    Engine::SystemClock::SetSource(nullptr);
}

TEST(QToolTest, WriteAccessProbeLeavesNothingBehind) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qtool_probe_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(QTool::HasWriteAccessToFolder(dir.string()));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_FALSE(QTool::HasWriteAccessToFolder((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

class QToolSceneTest : public EngineFixture {
protected:
    Engine::GameObject& Child(Engine::GameObject& parent, std::string_view name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform(), false);
        return go;
    }
};

TEST_F(QToolSceneTest, LayersAndLookups) {
    // The tree has two objects named b, one under a and one under c, so a search by name has to
    // choose between them.
    Engine::GameObject& root = Engine::GameObject::Create("root");
    Engine::GameObject& a = Child(root, "a");
    Engine::GameObject& b = Child(a, "b");
    Engine::GameObject& c = Child(root, "c");
    Engine::GameObject& deep = Child(c, "b");
    // The lookups and the layer change below have to reach into this branch although it is
    // switched off.
    a.SetActive(false);

    QTool::SetLayer(root, 5);
    for (Engine::GameObject* go : {&root, &a, &b, &c, &deep}) {
        EXPECT_EQ(go->Layer(), 5) << go->Name();
    }
    // The branch of a is searched to its end before c, so its b is found first. The object where
    // the search starts is not a candidate itself, so looking for "root" gives null.
    EXPECT_EQ(QTool::DFSFindObject(root.GetTransform(), "b"), &b);
    EXPECT_EQ(QTool::DFSFindObject(c.GetTransform(), "b"), &deep);
    EXPECT_EQ(QTool::DFSFindObject(root.GetTransform(), "root"), nullptr);
    // With a parent given, the path starts at its children; without one, as in "root/c", its first
    // part names the topmost object.
    EXPECT_EQ(QTool::GetGameObject("c/b", &root.GetTransform()), &deep);
    EXPECT_EQ(QTool::GetGameObject("x", &root.GetTransform()), nullptr);
    EXPECT_EQ(QTool::GetGameObject("root/c"), &c);
    EXPECT_EQ(QTool::GetChildComponent<Engine::Transform>(root.GetTransform(), "a/b"), &b.GetTransform());
    EXPECT_EQ(QTool::GetChildComponent<Engine::Transform>(root.GetTransform(), "a/x"), nullptr);
    EXPECT_EQ(QTool::GetRootPathName(deep.GetTransform()), "root/c/b");
}

TEST_F(QToolSceneTest, ReparentingResetsTheLocalTransformUnlessKept) {
    Engine::GameObject& parent = Engine::GameObject::Create("parent");
    // Moving the parent off the origin tells a reset local position apart from a reset world
    // position.
    parent.GetTransform().SetPosition({5, 5, 5});
    const Engine::Quaternion turned = Engine::Quaternion::Euler({0, 90, 0});
    struct Case {
        bool selfRotation;
        bool selfScale;
    };
    // The position is reset in all four combinations, while each flag decides about its own part
    // without affecting the other.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Engine::GameObject& go = Engine::GameObject::Create("go");
        Engine::Transform& t = go.GetTransform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalRotation(turned);
        t.SetLocalScale({2, 2, 2});
        QTool::SetChild(t, &parent.GetTransform(), c.selfRotation, c.selfScale);
        EXPECT_EQ(t.Parent(), &parent.GetTransform());
        EXPECT_EQ(t.LocalPosition(), Engine::Vector3::Zero());
        EXPECT_EQ(t.Position(), (Engine::Vector3{5, 5, 5}));
        EXPECT_EQ(TurnedAQuarter(t.LocalRotation()), c.selfRotation);
        EXPECT_EQ(t.LocalScale(), (c.selfScale ? Engine::Vector3{2, 2, 2} : Engine::Vector3::One()));
    }

    Engine::GameObject& src = Engine::GameObject::Create("src");
    src.GetTransform().SetLocalPosition({1, 2, 3});
    src.GetTransform().SetLocalRotation(turned);
    src.GetTransform().SetLocalScale({4, 4, 4});
    Engine::GameObject& dst = Engine::GameObject::Create("dst");
    // The source differs from a fresh object in position, rotation and scale, so a part that was
    // not copied would show.
    QTool::CopyTransformToTarget(src.GetTransform(), dst.GetTransform());
    EXPECT_EQ(dst.GetTransform().LocalPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(TurnedAQuarter(dst.GetTransform().LocalRotation()));
    EXPECT_EQ(dst.GetTransform().LocalScale(), (Engine::Vector3{4, 4, 4}));
    QTool::ResetLocalTransform(dst.GetTransform());
    EXPECT_EQ(dst.GetTransform().LocalPosition(), Engine::Vector3::Zero());
    EXPECT_TRUE(dst.GetTransform().LocalRotation() == Engine::Quaternion::Identity());
    EXPECT_EQ(dst.GetTransform().LocalScale(), Engine::Vector3::One());
}

} // namespace
