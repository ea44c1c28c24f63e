#pragma once

#include "foundation/settings/QuernDefaultConfigs.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class INIReader;

namespace Quern {

// The framework's engine configuration, parsed from the built-in INI text.
class EngineConfigs {
public:
    static const std::string_view DefaultEngineConfigs;

    // The argument is not used: the built-in text is always parsed.
    explicit EngineConfigs(std::string_view customConfigs = {});
    ~EngineConfigs();

    // The value text, or none for a missing section or key; with `throwError` those raise instead.
    std::optional<std::string> GetConfig(std::string_view section, std::string_view key,
                                         bool throwError) const;

    // The process's configuration, parsed on first use; start-up parses it again with `forceReload`.
    static EngineConfigs& Preload(bool forceReload);
    static std::optional<std::string> Get(std::string_view section, std::string_view key);
    // A key of section "Quern".
    static std::optional<std::string> Get(QuernDefaultConfigs cfg);

private:
    std::unique_ptr<INIReader> _iniData;
};

} // namespace Quern
