/*
 * Caches parsed settings tables by path, with the text supplied by the subclass's LoadSetting.
 */
#include "foundation/settings/SettingModuleBase.h"

namespace Quern::Modules {

std::shared_ptr<Table::TableFile<>> SettingModuleBase::GetTableFile(std::string_view path, bool useCache) {
    if (useCache) {
        if (auto it = _tableFilesCache.find(path); it != _tableFilesCache.end()) {
            return it->second;
        }
    }
    auto table = Table::TableFile<>::LoadFromString(LoadSetting(path));
    // Holders of a replaced table keep the old object alive.
    _tableFilesCache.insert_or_assign(std::string(path), table);
    return table;
}

} // namespace Quern::Modules
