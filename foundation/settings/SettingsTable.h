#pragma once

#include "engine/core/TextFormat.h"
#include "foundation/settings/IReloadableSettings.h"
#include "foundation/settings/SettingModule.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace AppSettings {

// The shared body of the generated settings classes: rows of one or more tables in a map from primary key
// to a typed row object. Row has Id, Reload(const TableRow&) and static ParsePrimaryKey(const TableRow&).
template <class Row> class SettingsTable : public IReloadableSettings {
public:
    SettingsTable(std::string_view className, std::vector<std::string> tabFilePaths)
        : className(className), TabFilePaths(std::move(tabFilePaths)) {}

    void ReloadAll() override { ReloadAll(false, std::nullopt); }
    void ReloadAllWithString(std::string_view content) { ReloadAll(false, std::string(content)); }

    // A key repeated across the tables throws with `throwWhenDuplicatePrimaryKey`, else the later row
    // reloads the earlier row object. `customContent` replaces every table's text.
    void ReloadAll(bool throwWhenDuplicatePrimaryKey, const std::optional<std::string>& customContent) {
        for (const std::string& path : TabFilePaths) {
            auto table = customContent ? Quern::Table::TableFile<>::LoadFromString(*customContent)
                                       : Quern::Modules::SettingModule::Get(path, false);
            for (const auto& row : table->GetAll()) {
                std::string key = Row::ParsePrimaryKey(*row);
                if (auto it = _dict.find(key); it != _dict.end()) {
                    if (throwWhenDuplicatePrimaryKey) {
                        throw std::runtime_error(Engine::TextFormat::Format(
                            "DuplicateKey, Class: {0}, File: {1}, Key: {2}", className, path, key));
                    }
                    it->second->Reload(*row);
                } else {
                    auto setting = std::make_shared<Row>();
                    setting->Reload(*row);
                    _dict.emplace(setting->Id, setting);
                    order.push_back(setting);
                }
            }
            table->Dispose();
        }
        if (OnReload) {
            OnReload();
        }
        ++ReloadCount;
    }

    std::shared_ptr<Row> Find(std::string_view primaryKey) const {
        auto it = _dict.find(std::string(primaryKey));
        return it != _dict.end() ? it->second : nullptr;
    }
    // Row objects in the order they were first read.
    const std::vector<std::shared_ptr<Row>>& All() const { return order; }
    int Count() const override { return static_cast<int>(_dict.size()); }

    int ReloadCount = 0;
    std::function<void()> OnReload;

private:
    std::string className;
    std::vector<std::string> TabFilePaths;
    std::unordered_map<std::string, std::shared_ptr<Row>> _dict;
    std::vector<std::shared_ptr<Row>> order;
};

} // namespace AppSettings
