#pragma once

#include "foundation/settings/SettingModuleBase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quern::Modules {

// The settings tables of the package's "Setting" folder.
class SettingModule : public SettingModuleBase {
public:
    // Optional transformation of every loaded file's bytes (for example decryption).
    static inline std::function<std::string(std::string bytes)> SettingBytesFilter;
    // Optional replacement of the default loading.
    static inline std::function<std::string(std::string_view path)> CustomLoadSetting;
    // Replaces the package read. Unset, the table is the text asset of that path in the package's bundles,
    // the document copy first.
    static inline std::function<std::string(std::string_view packagePath)> ReadPackageFile;
    static constexpr bool IsEditor = false;

    static SettingModule& Instance();
    static std::shared_ptr<Table::TableFile<>> Get(std::string_view path, bool useCache) {
        return Instance().GetTableFile(path, useCache);
    }

    std::string LoadSetting(std::string_view path) override;
    // The bytes of SettingResourcesPath + "/" + path, passed through the bytes filter.
    static std::string DefaultLoadSetting(std::string_view path);

    static void ResetForTests();

private:
    static inline std::unique_ptr<SettingModule> _instance;
};

} // namespace Quern::Modules
