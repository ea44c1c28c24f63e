#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

enum class languageEnum { SimpleChinese = 0, TraditionChinese = 1 };

// Traditional-Chinese texts by integer id, used when that language is selected.
class LocallizationManager {
public:
    // Made on first use: the language from the key-value store ("SetLanguage", default 1) and the texts
    // from the JSON object of id to text.
    static LocallizationManager& Instance();

    static languageEnum GetLanguageEnumByIndex(int index) {
        return index == 1 ? languageEnum::TraditionChinese : languageEnum::SimpleChinese;
    }
    void SetLanaguage(languageEnum language) { currentLanguage = language; }
    languageEnum CurrentLanguage() const { return currentLanguage; }
    // None unless traditional Chinese is selected and the id has a text.
    std::optional<std::string> GetLocallizationValueById(int id) const;

    // The package asset of the id-to-text map.
    static constexpr const char* JsonUrl = "Misc/LocallizationJson/ResTraditionalChineseJson.json";
    // The JSON text of the id-to-text map, or none when there is none. Unset, it is the package asset
    // JsonUrl, the document copy first.
    static inline std::function<std::optional<std::string>()> ReadJson;

    static void ResetForTests() {
        _instance.reset();
        ReadJson = nullptr;
    }

private:
    languageEnum currentLanguage = languageEnum::SimpleChinese;
    std::map<int, std::string> traaditonChineseDic;
    static inline std::unique_ptr<LocallizationManager> _instance;
};
