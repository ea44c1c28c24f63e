#pragma once

#include "foundation/tables/TableFile.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Quern::Modules {

// Reads settings tables by path and caches the parsed tables.
class SettingModuleBase {
public:
    virtual ~SettingModuleBase() = default;

    // The cached table when `useCache` and the path is cached; otherwise loads, parses and caches it
    // (replacing an older entry). A file that cannot be read throws and caches nothing.
    std::shared_ptr<Table::TableFile<>> GetTableFile(std::string_view path, bool useCache);
    // The table text of a settings path.
    virtual std::string LoadSetting(std::string_view path) = 0;

private:
    std::map<std::string, std::shared_ptr<Table::TableFile<>>, std::less<>> _tableFilesCache;
};

} // namespace Quern::Modules
