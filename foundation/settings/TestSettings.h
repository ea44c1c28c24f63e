/*
 * Keeps one process-wide table of test rows, read on first use. Get and GetAll trigger that load
 * through GetInstance, while Loaded returns the same object without reading.
 */
#pragma once

#include "engine/core/ResetRegistry.h"
#include "foundation/settings/SettingsTable.h"
#include "foundation/settings/TestSetting.h"

namespace AppSettings {

// The test table "Test.q".
class TestSettings : public SettingsTable<TestSetting> {
public:
    TestSettings() : SettingsTable("TestSettings", {"Test.q"}) {}

    static TestSettings& GetInstance() {
        // Tests the reload count, not the row count, so an empty table is not read again on each
        // call.
        if (Loaded().ReloadCount == 0) {
            Loaded().ReloadAll(true, std::nullopt);
        }
        return Loaded();
    }
    static std::shared_ptr<TestSetting> Get(std::string_view primaryKey) {
        return GetInstance().Find(primaryKey);
    }
    static const std::vector<std::shared_ptr<TestSetting>>& GetAll() { return GetInstance().All(); }
    // The instance, loaded or not.
    static TestSettings& Loaded() {
        static TestSettings instance;
        return instance;
    }
    // Assigns into the static object, so references to it stay valid while its rows and
    // ReloadCount start over.
    static void ResetForTests() { Loaded() = TestSettings(); }
};

inline const bool testSettingsResetRegistered =
    Engine::ResetRegistry::Add("AppSettings::TestSettings", [] { TestSettings::ResetForTests(); });

} // namespace AppSettings
