/*
 * Translates texts from a table that is loaded on the first lookup: Str calls Init, which asks
 * Lang for the language and copies the rows into Strs, and later lookups only search that map. A
 * language set after loading changes what Lang returns but not the loaded texts.
 */
#include "foundation/i18n/I18NModule.h"

#include "engine/core/ResetRegistry.h"
#include "foundation/settings/EngineConfigs.h"
#include "foundation/settings/SettingModule.h"
#include "foundation/settings/SettingRowCells.h"

namespace Quernkit {

std::optional<std::string> I18N::Str(std::string_view text) {
    return I18NModule::Str(text).Translated;
}

std::optional<std::string> I18NModule::ConfigValue(std::string_view key) {
    return Config ? Config(key) : Quern::EngineConfigs::Get("Quernkit.I18N", key);
}

std::string I18NModule::Lang() {
    if (_lang) {
        return *_lang;
    }
    std::string configured = ConfigValue("I18N").value_or("");
    if (!configured.empty()) {
        _lang = configured;
        return configured;
    }
    std::string languages = ConfigValue("I18NLanguages").value_or("");
    // "en,fr" gives "en"; without a comma find returns npos and substr keeps the whole string.
    return languages.substr(0, languages.find(','));
}

void I18NModule::Init() {
    if (_isInited) {
        return;
    }
    std::string ext = Quern::EngineConfigs::Get(Quern::QuernDefaultConfigs::AssetBundleExt).value_or(".q");
    auto table = Quern::Modules::SettingModule::Get("I18N/" + Lang() + ext, false);
    const auto& headers = table->GetHeaders();
    auto id = headers.find("Id");
    auto value = headers.find("Value");
    // If either column is missing, the map stays empty but still counts as loaded, so texts come
    // back untranslated.
    if (id != headers.end() && value != headers.end()) {
        auto cell = [](const Quern::Table::TableRow& row, int index) {
            return std::string(AppSettings::CellOf(row, static_cast<size_t>(index)));
        };
        for (const auto& row : table->GetAll()) {
            // For a repeated Id the later row wins.
            Strs.insert_or_assign(cell(*row, id->second.ColumnIndex), cell(*row, value->second.ColumnIndex));
        }
    }
    table->Dispose();
    // Set last, so that an exception above leaves the module unloaded.
    _isInited = true;
}

I18N I18NModule::Str(std::string_view text, bool* found) {
    if (found != nullptr) {
        *found = false;
    }
    Init();
    auto it = Strs.find(std::string(text));
    // An empty translation counts as missing, and the source text is returned.
    if (it == Strs.end() || it->second.empty()) {
        return I18N(std::string(text));
    }
    if (found != nullptr) {
        *found = true;
    }
    return I18N(it->second, std::string(text));
}

void I18NModule::ResetForTests() {
    Strs.clear();
    _lang.reset();
    _isInited = false;
    Config = nullptr;
}

} // namespace Quernkit

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Quernkit::I18NModule", [] { Quernkit::I18NModule::ResetForTests(); });

} // namespace
