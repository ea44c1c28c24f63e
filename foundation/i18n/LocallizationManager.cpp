/*
 * Loads id-to-text pairs once into a shared instance and answers lookups from them. Without
 * readable JSON the instance still exists with an empty table, and lookups then find nothing.
 */
#include "foundation/i18n/LocallizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/loaders/PackageText.h"
#include "foundation/tables/TextNumber.h"

#include <nlohmann/json.hpp>

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("LocallizationManager", [] { LocallizationManager::ResetForTests(); });

std::optional<std::string> ReadDefaultJson() {
    return Quern::PackageText::Read(LocallizationManager::JsonUrl);
}

} // namespace

LocallizationManager& LocallizationManager::Instance() {
    if (_instance) {
        return *_instance;
    }
    // Stored before loading, so each early return below leaves a usable object. A failed load is
    // not repeated until the instance is reset.
    _instance = std::make_unique<LocallizationManager>();
    // Index 1 selects traditional Chinese and any other stored number simple Chinese.
    _instance->currentLanguage = GetLanguageEnumByIndex(Engine::PlayerPrefs::GetInt("SetLanguage", 1));
    std::optional<std::string> json = ReadJson ? ReadJson() : ReadDefaultJson();
    if (!json) {
        return *_instance;
    }
    // Keys are the ids in decimal; entries that are not (id, text) pairs are left out.
    nlohmann::json texts = nlohmann::json::parse(*json, nullptr, false);
    // With exceptions switched off, malformed JSON parses to a discarded value, which is not an
    // object either, so this one test covers both bad syntax and a wrong top-level type.
    if (!texts.is_object()) {
        Engine::Log::Warning("the traditional-Chinese text table is not a JSON object");
        return *_instance;
    }
    for (const auto& [key, value] : texts.items()) {
        auto id = Quern::Table::TextNumber::Parse<int>(key);
        if (id && value.is_string()) {
            _instance->traaditonChineseDic[*id] = value.get<std::string>();
        }
    }
    return *_instance;
}

std::optional<std::string> LocallizationManager::GetLocallizationValueById(int id) const {
    if (currentLanguage != languageEnum::TraditionChinese) {
        return std::nullopt;
    }
    auto it = traaditonChineseDic.find(id);
    return it != traaditonChineseDic.end() ? std::optional<std::string>(it->second) : std::nullopt;
}
