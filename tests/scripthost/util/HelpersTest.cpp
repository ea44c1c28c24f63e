/*
 * Checks that script callbacks receive byte strings whole and that the battery reading falls back
 * to -1 when the capacity file can't be parsed or opened. The battery path and the log level are
 * process-wide, so the fixture puts them back before the base teardown.
 */
#include "ScriptRootFixture.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/GameConst.h"
#include "scripthost/HardwareInformation.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class HelpersTest : public ScriptRootFixture {
protected:
    void TearDown() override {
        HardwareInformation::batteryCapacityFile = "/sys/class/power_supply/battery/capacity";
        LuaEngine::GameConst::CurLogLevel = 3;
        ScriptRootFixture::TearDown();
    }
};

TEST_F(HelpersTest, OnCallLuaFuncPassesBytesToFunctionsOnly) {
    StartScripts();
    // The script literal holds three bytes with a zero in the middle, so a length of 3 proves the
    // text isn't cut there. The second call passes a number as the callback and must neither raise
    // an error nor change Got.
    Run("LuaEngine.LuaHelper.OnCallLuaFunc('a\\0b', function(s) Got = #s .. ':' .. type(s) end)"
        " LuaEngine.LuaHelper.OnCallLuaFunc('x', 5)");
    EXPECT_EQ(Text("Got"), "3:string");
}

TEST_F(HelpersTest, BatteryFromTheCapacityFile) {
    HardwareInformation::batteryCapacityFile = (root / "capacity").string();
    std::ofstream(root / "capacity") << "87\n";
    EXPECT_EQ(HardwareInformation::GetBattery(), 87);

    std::ofstream(root / "capacity") << "full\n";
    LuaEngine::GameConst::CurLogLevel = Debug::LOG_LEVEL_LOG;
    LogCapture log;
    EXPECT_EQ(HardwareInformation::GetBattery(), -1);
    HardwareInformation::batteryCapacityFile = (root / "none").string();
    StartScripts();
    EXPECT_EQ(Text("Engine.HardwareInformation.GetBattery()"), "-1");
    auto entries = log.Take();
    int failures = 0;
    // Counts messages that begin with the prefix: one for the unparsable "full" and one for the
    // absent file read from script.
    for (const auto& e : entries) {
        failures += e.message.rfind("Failed to read battery power; ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(failures, 2);
}

} // namespace
