/*
 * Refreshes the test and game config tables from their sources, one after the other.
 */
#pragma once

#include "foundation/settings/GameConfigSettings.h"
#include "foundation/settings/TestSettings.h"

#include <vector>

namespace AppSettings {

// Reloads every settings class that was loaded.
class SettingsManager {
public:
    static void AllSettingsReload() {
        for (IReloadableSettings* settings :
             {static_cast<IReloadableSettings*>(&TestSettings::Loaded()),
              static_cast<IReloadableSettings*>(&GameConfigSettings::Loaded())}) {
            // A zero count covers both a table not read yet and one without rows; either way it
            // stays unread here.
            if (settings->Count() > 0) {
                settings->ReloadAll();
            }
        }
    }
};

} // namespace AppSettings
