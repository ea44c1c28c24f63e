#pragma once

#include "engine/core/ResetRegistry.h"
#include "foundation/settings/GameConfigSetting.h"
#include "foundation/settings/SettingsTable.h"

namespace AppSettings {

// The game configuration: "GameConfig/#Base.q" then "GameConfig/#TSV.q".
class GameConfigSettings : public SettingsTable<GameConfigSetting> {
public:
    GameConfigSettings() : SettingsTable("GameConfigSettings", {"GameConfig/#Base.q", "GameConfig/#TSV.q"}) {}

    // Loads on first use, rejecting a key repeated across the tables.
    static GameConfigSettings& GetInstance() {
        if (Loaded().ReloadCount == 0) {
            Loaded().ReloadAll(true, std::nullopt);
        }
        return Loaded();
    }
    static std::shared_ptr<GameConfigSetting> Get(std::string_view primaryKey) {
        return GetInstance().Find(primaryKey);
    }
    static const std::vector<std::shared_ptr<GameConfigSetting>>& GetAll() { return GetInstance().All(); }
    // The instance, loaded or not.
    static GameConfigSettings& Loaded() {
        static GameConfigSettings instance;
        return instance;
    }
    static void ResetForTests() { Loaded() = GameConfigSettings(); }
};

inline const bool gameConfigSettingsResetRegistered = Engine::ResetRegistry::Add(
    "AppSettings::GameConfigSettings", [] { GameConfigSettings::ResetForTests(); });

} // namespace AppSettings
