/*
 * Answers configuration lookups from INI text built into the program. The static Get calls go
 * through Preload, which holds the one parsed instance, and then through GetConfig, which tells a
 * missing section or key from a present one.
 */
#include "foundation/settings/EngineConfigs.h"

#include <INIReader.h>

namespace Quern {

namespace {

// The names must match the keys under [Quern] in the text below; renaming one side alone makes the
// enum lookup return none.
std::string_view NameOf(QuernDefaultConfigs cfg) {
    switch (cfg) {
    case QuernDefaultConfigs::AssetBundleExt:
        return "AssetBundleExt";
    case QuernDefaultConfigs::ProductRelPath:
        return "ProductRelPath";
    case QuernDefaultConfigs::AssetBundleBuildRelPath:
        return "AssetBundleBuildRelPath";
    case QuernDefaultConfigs::BuildTemp:
        return "BuildTemp";
    case QuernDefaultConfigs::StreamingBundlesFolderName:
        return "StreamingBundlesFolderName";
    }
    return {};
}

} // namespace

const std::string_view EngineConfigs::DefaultEngineConfigs = R"ini(; Framework defaults
[Quern]
ProductRelPath = Product
BuildTemp = BuildTemp
AssetBundleBuildRelPath = Product/bundles
StreamingBundlesFolderName = bundles
AssetBundleExt = .q

[Quern.Setting]
SettingCompiledPath = Product/Setting
SettingResourcesPath = Setting

[Quernkit.I18N]
; the first language is the default
I18NLanguages = zh_CN,en_US
I18N = zh_CN
)ini";

EngineConfigs::EngineConfigs(std::string_view)
    : _iniData(std::make_unique<INIReader>(DefaultEngineConfigs.data(), DefaultEngineConfigs.size())) {}

// Defined here because the header only declares INIReader, and unique_ptr needs the complete type
// to delete it.
EngineConfigs::~EngineConfigs() = default;

std::optional<std::string> EngineConfigs::GetConfig(std::string_view section, std::string_view key,
                                                    bool throwError) const {
    std::string s(section), k(key);
    if (!_iniData->HasSection(s)) {
        if (throwError) {
            throw std::runtime_error("Not found section from ini config: " + s);
        }
        return std::nullopt;
    }
    // Asked separately because Get with an empty default could not tell a missing key from one
    // with an empty value.
    if (!_iniData->HasValue(s, k)) {
        if (throwError) {
            throw std::runtime_error("Not found section:`" + s + "`, key:`" + k + "` config");
        }
        return std::nullopt;
    }
    return _iniData->Get(s, k, "");
}

// A forced reload destroys the previous object, so a reference from an earlier call must not be
// kept across it. The static Get calls return copies and are not affected.
EngineConfigs& EngineConfigs::Preload(bool forceReload) {
    static std::unique_ptr<EngineConfigs> current;
    if (!current || forceReload) {
        current = std::make_unique<EngineConfigs>();
    }
    return *current;
}

std::optional<std::string> EngineConfigs::Get(std::string_view section, std::string_view key) {
    return Preload(false).GetConfig(section, key, false);
}

std::optional<std::string> EngineConfigs::Get(QuernDefaultConfigs cfg) {
    return Get("Quern", NameOf(cfg));
}

} // namespace Quern
