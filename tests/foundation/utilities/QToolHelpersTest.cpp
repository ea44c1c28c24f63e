/*
 * Exercises the QTool helpers that turn names into enum values and types, text into UTF-16 bytes
 * and ranges into vectors, then those for geometry on the ground plane and for the network. The
 * geometry cases measure angles in degrees from +z towards +x. The network tests replace the
 * system's interface folder with a temporary one and run frames by hand, since a resolved address
 * is delivered in a later frame, on the main thread.
 */
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/Application.h"
#include "foundation/QAsyncManager.h"
#include "foundation/QBehaviour.h"
#include "foundation/QTool.h"
#include "foundation/QuernToolExtensions.h"
#include "support/EngineFixture.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vector3;
using Quern::QTool;

// The values have gaps, so a position in the name table is not the value: Storm comes third but
// equals 7.
enum class Weather { Clear = 0, Rain = 3, Storm = 7 };

struct Probe : Engine::Behaviour {
    std::string_view TypeName() const override { return "QToolProbe"; }
};

// Compares each axis on its own with a tolerance, because results that go through sines and
// cosines are not exact in float.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

// A specialization has to be declared in a scope that encloses its template. The unnamed namespace
// does not enclose Quern, so it is closed above and reopened below.
template <> struct Quern::QTool::EnumNames<Weather> {
    static constexpr std::array<std::pair<std::string_view, Weather>, 3> values{
        {{"Clear", Weather::Clear}, {"Rain", Weather::Rain}, {"Storm", Weather::Storm}}};
};

namespace {

TEST(QToolHelpersTest, EnumsByName) {
    EXPECT_EQ(QTool::ToEnum<Weather>("Rain"), Weather::Rain);
    EXPECT_EQ(QTool::ToEnum<Weather>("Storm"), Weather::Storm);
    // The match is exact in case and spacing, and the number of a value is no substitute for its
    // name: "3" fails although Rain is 3.
    for (const char* bad : {"rain", "", "3", "Rain "}) {
        EXPECT_THROW(QTool::ToEnum<Weather>(bad), std::invalid_argument) << '"' << bad << '"';
    }
}

TEST(QToolHelpersTest, TypesByRegisteredName) {
    const auto& registered = Engine::ComponentFieldRegistry::RegisterType<Probe>("QToolProbe");
    // The comparison is by address, so the lookup has to return the registry's own entry and not a
    // copy. A qualified name finds the type by its last part; a trailing dot leaves that part
    // empty.
    EXPECT_EQ(QTool::FindType("QToolProbe"), &registered);
    EXPECT_EQ(QTool::FindType("Game.Tools.QToolProbe"), &registered);
    EXPECT_EQ(QTool::FindType("QToolMissing"), nullptr);
    EXPECT_EQ(QTool::FindType("Game.QToolMissing"), nullptr);
    EXPECT_EQ(QTool::FindType("QToolProbe."), nullptr);
}

TEST(QToolHelpersTest, TextBytesAsNumbers) {
    // "Aé😀": A = 0041, é = 00E9, the emoji is the surrogate pair D83D DE00.
    EXPECT_EQ(QTool::Utf16Bytes("A\xC3\xA9\xF0\x9F\x98\x80"),
              (std::vector<std::uint8_t>{0x41, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    // The invalid byte FF becomes U+FFFD, stored low byte first, and reading goes on with the next
    // character. The literal is in two pieces because b is a hex digit and would otherwise join
    // the escape.
    EXPECT_EQ(QTool::Utf16Bytes("a\xFF"
                                "b"),
              (std::vector<std::uint8_t>{'a', 0, 0xFD, 0xFF, 'b', 0}));
    EXPECT_EQ(QTool::Utf16Bytes("\xE2\x82"), (std::vector<std::uint8_t>{0xFD, 0xFF, 0xFD, 0xFF}))
        << "a cut-off sequence";

    EXPECT_EQ(QTool::StrBytesToArray<std::uint16_t>("AB", 2), (std::vector<std::uint16_t>{0x41, 0x42}));
    // The count is in output values, and bytes are read low first: A (0041) and B (0042) share one
    // 32-bit value. ABC has six bytes, so its second value holds just C and the third is 0.
    EXPECT_EQ(QTool::StrBytesToArray<std::uint32_t>("AB", 1), (std::vector<std::uint32_t>{0x00420041}));
    EXPECT_EQ(QTool::StrBytesToArray<std::uint32_t>("ABC", 3),
              (std::vector<std::uint32_t>{0x00420041, 0x43, 0}))
        << "a partial last value and zero padding";
    // A single output byte takes the low half of A, and the rest of the text is cut off.
    EXPECT_EQ(QTool::StrBytesToArray<std::uint8_t>("AB", 1), (std::vector<std::uint8_t>{0x41}));
    EXPECT_TRUE(QTool::StrBytesToArray<std::uint16_t>("AB", 0).empty());
    EXPECT_TRUE(QTool::StrBytesToArray<std::uint16_t>("AB", -2).empty());
    EXPECT_EQ(QTool::StrBytesToArray<std::uint16_t>("", 2), (std::vector<std::uint16_t>{0, 0}));
}

TEST(QToolHelpersTest, ArraysOfAnyRange) {
    const std::list<int> items{3, 1, 2};
    EXPECT_EQ(QuernToolExtensions::QToArray(items), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(QuernToolExtensions::QToArray(std::vector<std::string>{}).empty());
}

TEST(QToolHelpersTest, Angles) {
    // The row with -1e-6 is the delicate one: adding 360 in float rounds to 360 itself, which
    // still has to come out as 0.
    const std::pair<float, float> normalized[] = {{0, 0},    {360, 0},    {725, 5},        {-90, 270},
                                                  {-360, 0}, {-1e-6f, 0}, {359.5f, 359.5f}};
    for (const auto& [angle, expected] : normalized) {
        EXPECT_NEAR(QTool::GetNormalizedAngle(angle), expected, 1e-4f) << angle;
    }
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // Height is ignored, so {0, 5, 2} and {0, -1, 7} point the same way. The result is a full turn
    // and not the smaller angle: from forward to left is 270, not 90.
    const Case turns[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},   {{0, 0, 1}, {-1, 0, 0}, 270}, {{1, 0, 0}, {0, 0, 1}, 270},
        {{0, 0, 1}, {0, 0, -3}, 180}, {{0, 5, 2}, {0, -1, 7}, 0},   {{1, 0, 1}, {-1, 0, 1}, 270},
    };
    for (const Case& c : turns) {
        EXPECT_NEAR(QTool::Angle(c.from, c.to), c.angle, 1e-3f)
            << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
    }
    EXPECT_EQ(QTool::IntLerp(10, 20, 0.5f), 15);
    // The step of -2.5 loses its fraction before it is added, giving 20 - 2 = 18; cutting 17.5
    // would give 17.
    EXPECT_EQ(QTool::IntLerp(20, 10, 0.25f), 18) << "truncated towards the start";
}

TEST(QToolHelpersTest, LinesAndPointsOnTheGround) {
    // The crossing is found in x and z alone, and the height is that of the first point: y is 2,
    // not the 5.5 halfway along the first line.
    auto cross = QTool::LineIntersectionPoint({0, 2, 0}, {2, 9, 2}, {0, 0, 2}, {2, 0, 0});
    ASSERT_TRUE(cross);
    ExpectNear(*cross, {1, 2, 1}, "diagonals");
    // The lines are treated as endless: the first segment stops at x = 1, yet the crossing at x =
    // 5 counts.
    cross = QTool::LineIntersectionPoint({0, 0, 0}, {1, 0, 0}, {5, 0, -1}, {5, 0, 1});
    ASSERT_TRUE(cross);
    ExpectNear(*cross, {5, 0, 0}, "outside both segments");
    EXPECT_FALSE(QTool::LineIntersectionPoint({0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 3})) << "parallel";
    EXPECT_FALSE(QTool::LineIntersectionPoint({0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3})) << "the same line";
    EXPECT_FALSE(QTool::LineIntersectionPoint({1, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 0, 3})) << "one point";

    // The first radius runs along x and the second along z, so angle 0 gives z = 1 + 4 = 5 and
    // angle 90 gives x = 1 + 2 = 3.
    ExpectNear(QTool::GetRelativePositionOfEllipse({1, 3, 1}, 2, 4, 0), {1, 3, 5}, "ahead");
    ExpectNear(QTool::GetRelativePositionOfEllipse({1, 3, 1}, 2, 4, 90), {3, 3, 1}, "right");
    ExpectNear(QTool::GetRelativePositionOfEllipse({1, 3, 1}, 2, 4, -180), {1, 3, -3}, "behind");

    // Four points are 360 / 4 = 90 degrees apart. Starting at 90, they fall at 90, 180, 270 and
    // 360 degrees on a circle of radius 2.
    const auto npcs = QTool::GetSmartNpcPoints({0, 1, 0}, 4, 2, 90);
    ASSERT_EQ(npcs.size(), 4u);
    ExpectNear(npcs[0], {2, 1, 0}, "first at the start angle");
    ExpectNear(npcs[1], {0, 1, -2}, "second");
    ExpectNear(npcs[3], {0, 1, 2}, "last");
    EXPECT_TRUE(QTool::GetSmartNpcPoints({}, 0, 2).empty());
    EXPECT_TRUE(QTool::GetSmartNpcPoints({}, -1, 2).empty());

    auto [from, to] = QTool::GetParallelPoints({0, 1, 0}, {0, 1, 10}, 2);
    ExpectNear(from, {2, 1, 0}, "right of a forward segment");
    ExpectNear(to, {2, 1, 10}, "right of a forward segment");
    // The right of +x is -z, so an offset of -1 moves the segment to z = 1.
    std::tie(from, to) = QTool::GetParallelPoints({0, 0, 0}, {3, 0, 0}, -1);
    ExpectNear(from, {0, 0, 1}, "left of a segment along x");
    ExpectNear(to, {3, 0, 1}, "left of a segment along x");
    std::tie(from, to) = QTool::GetParallelPoints({4, 0, 4}, {4, 0, 4}, 1);
    ExpectNear(from, {4, 0, 4}, "no direction");
}

// Interfaces from a temporary folder, as the device lists them.
class QToolNetworkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        net = std::filesystem::temp_directory_path() / ("saltmarch-qtool-net-" + std::to_string(::getpid()));
        std::filesystem::create_directories(net);
        Engine::Application::networkClassFolder = net.string();
    }
    void TearDown() override {
        // The setting outlives the test, so the system path is put back; later tests would
        // otherwise look in a folder that is about to be deleted.
        Engine::Application::networkClassFolder = "/sys/class/net";
        std::filesystem::remove_all(net);
        EngineFixture::TearDown();
    }
    // Each interface is a folder of one-line files, as Linux lays out /sys/class/net. The state is
    // fixed to up, so a test varies just the type and the flags.
    void Interface(const std::string& name, int type, const std::string& flags) {
        std::filesystem::create_directories(net / name);
        std::ofstream(net / name / "type") << type << "\n";
        std::ofstream(net / name / "flags") << flags << "\n";
        std::ofstream(net / name / "operstate") << "up\n";
    }
    // Runs frames until the callback has run, for at most about 20 s.
    std::optional<std::string> Resolve(const std::string& host) {
        // An empty optional means that the callback has not run yet, which keeps it apart from the
        // empty text that reports a failed lookup.
        std::optional<std::string> result;
        QTool::GetIpAddress(host, [&](const std::string& address) {
            EXPECT_TRUE(Engine::MainThread::IsCurrent());
            result = address;
        });
        EXPECT_FALSE(result) << "delivered later, not inside the call";
        for (int i = 0; i < 20000 && !result; ++i) {
            Engine::PlayerLoop::RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }
    std::filesystem::path net;
};

TEST_F(QToolNetworkTest, WifiOnlyThroughALocalAreaLink) {
    EXPECT_FALSE(QTool::IsWifi()) << "no interface";
    Interface("lo", 772, "0x9");
    Interface("rmnet0", 519, "0x1003");
    EXPECT_FALSE(QTool::IsWifi()) << "loopback and carrier only";
    // This interface has the same flags and state as rmnet0, so its name and type alone can change
    // the answer.
    Interface("wlan0", 1, "0x1003");
    EXPECT_TRUE(QTool::IsWifi());
}

TEST_F(QToolNetworkTest, AddressesArriveOnTheMainThread) {
    EXPECT_EQ(Resolve("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(Resolve("::1"), "::1");
    const auto local = Resolve("localhost");
    ASSERT_TRUE(local);
    // Which loopback address comes first depends on the machine's configuration, so both families
    // are accepted.
    EXPECT_TRUE(*local == "127.0.0.1" || *local == "::1") << *local;
    EXPECT_EQ(Resolve("no-such-host.invalid"), "") << "an unresolvable name gives empty text";
    EXPECT_EQ(Quern::QAsyncManager::Instance()->ThreadCount(), 0u) << "lookup threads are joined";
}

} // namespace
