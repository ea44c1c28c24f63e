#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/settings/EngineConfigs.h"
#include "foundation/settings/QuernDefaultConfigs.h"
#include "startup/IAppEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quern {

// The engine behaviour: runs the start sequence and owns the framework's engine configuration.
class AppEngine : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "AppEngine"; }

    static bool IsDebugBuild() { return isDebugBuild; }
    static AppEngine* EngineInstance() { return engineInstance.Get(); }
    bool IsInited() const { return isInited; }
    IAppEntry* AppEntry() const;

    // Adds the engine behaviour to `gameObjectToAttach`, hands it `entry` and starts the sequence.
    static AppEngine& CreateNewAe(Engine::GameObject& gameObjectToAttach, IAppEntry* entry);
    void Init();
    Engine::Routine DoInit();

    static EngineConfigs& PreloadConfigs(bool forceReload);
    static std::optional<std::string> GetConfig(std::string_view section, std::string_view key,
                                                bool showLog = true);
    static std::optional<std::string> GetConfig(QuernDefaultConfigs cfg);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Behaviour> appEntry;
    bool isInited = false;
    static inline bool isDebugBuild = false;
    static inline Engine::Ref<AppEngine> engineInstance;
};

} // namespace Quern
