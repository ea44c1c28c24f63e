/*
 * Runs the settings loaders against table files in a temporary folder and checks caching,
 * reloading and translation. Put writes a file under "Setting/", the code under test asks
 * SettingModule for it, and the replaced ReadPackageFile hook notes the path and returns the
 * bytes. The list of noted paths shows when a cache answered and when a file was really read. The
 * settings classes, the string table and the text manager are reached through static calls, so the
 * order of calls inside a test decides what is already loaded. The last two tests cover texts
 * looked up by number.
 */
#include "foundation/i18n/I18NModule.h"
#include "foundation/i18n/LocallizationManager.h"
#include "foundation/settings/GameConfigSettings.h"
#include "foundation/settings/SettingModule.h"
#include "foundation/settings/SettingsManager.h"
#include "foundation/settings/TestSettings.h"
#include "support/FrameworkFixture.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

using Quern::Modules::SettingModule;

namespace {

// Settings files in a temporary package folder, read through the module's package-file seam.
class SettingsTest : public EngineFixture {
protected:
    // The hook captures this, so it may be called only while the fixture object lives. The path is
    // noted before the read, so a read that fails is counted as well.
    void SetUp() override {
        EngineFixture::SetUp();
        SettingModule::ReadPackageFile = [this](std::string_view path) {
            reads.emplace_back(path);
            return Quern::AtomicFile::Read(temp.path / path);
        };
    }
    // The prefix matches the one SettingModule puts before a name: Get("a.q") asks the hook for
    // "Setting/a.q".
    void Put(const std::string& path, const std::string& text) { temp.Write("Setting/" + path, text); }

    TempFolder temp;
    // Requested paths in call order, repeats and failures included.
    std::vector<std::string> reads;
};

// The second argument allows the cached table to be used. Passing false reads the file again and
// also replaces the cached entry, so the next call with true returns the new object. Tables
// already handed out are separate objects and are not updated.
TEST_F(SettingsTest, GetCachesByPath) {
    Put("a.q", "Id\tValue\nstring\tstring\nk\tv1\n");
    auto first = SettingModule::Get("a.q", true);
    EXPECT_EQ(SettingModule::Get("a.q", true), first);
    EXPECT_EQ(reads, (std::vector<std::string>{"Setting/a.q"}));
    Put("a.q", "Id\tValue\nstring\tstring\nk\tv2\n");
    auto fresh = SettingModule::Get("a.q", false);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_EQ(SettingModule::Get("a.q", true), fresh);
    EXPECT_EQ((*fresh->GetByPrimaryKey("k"))["Value"], "v2");

    EXPECT_THROW(SettingModule::Get("missing.q", true), std::runtime_error);
    EXPECT_THROW(SettingModule::Get("missing.q", true), std::runtime_error);
    // Two reads came before, and each failed Get adds one more: a failure is not cached, so a file
    // that turns up later can still be loaded.
    EXPECT_EQ(reads.size(), 4u);
}

// The filter works on the raw bytes before they are parsed, so the changed text becomes the key.
// The custom loader receives the path without the "Setting/" prefix and supplies the text itself,
// which is why "b.q" loads although it was not written to the folder.
TEST_F(SettingsTest, FilterAndCustomLoaderReplaceTheBytes) {
    Put("a.q", "Id\nd\nX\n");
    SettingModule::SettingBytesFilter = [](std::string bytes) {
        std::ranges::replace(bytes, 'X', 'Y');
        return bytes;
    };
    EXPECT_TRUE(SettingModule::Get("a.q", false)->HasPrimaryKey("Y"));
    SettingModule::CustomLoadSetting = [](std::string_view path) {
        return "Id\nd\n" + std::string(path) + "\n";
    };
    EXPECT_TRUE(SettingModule::Get("b.q", false)->HasPrimaryKey("b.q"));
}

// The two tables form one set of settings, read in the order Base, then TSV. The first load treats
// a key found in both as an error and names the later file.
TEST_F(SettingsTest, FirstLoadRejectsAKeyInBothGameConfigTables) {
    Put("GameConfig/#Base.q", "Id\tValue\nstring\tstring\nspeed\t1\nname\tbase\n");
    Put("GameConfig/#TSV.q", "Id\tValue\nstring\tstring\nspeed\t2\nsolo\n");
    try {
        AppSettings::GameConfigSettings::GetInstance();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "DuplicateKey, Class: GameConfigSettings, File: GameConfig/#TSV.q, Key: speed");
    }
    // An explicit reload lets the later table win and keeps the rows already read.
    auto& settings = AppSettings::GameConfigSettings::Loaded();
    settings.ReloadAll();
    // The reload overwrites "speed" from 1 to 2 and does not throw. "solo" has no second cell and
    // reads as an empty value, so the three keys are speed, name and solo.
    EXPECT_EQ(settings.Find("speed")->Value, "2");
    EXPECT_EQ(settings.Find("name")->Value, "base");
    EXPECT_EQ(settings.Find("solo")->Value, "");
    EXPECT_EQ(settings.Count(), 3);
    // The failed first load did not count; the explicit reload did.
    EXPECT_EQ(settings.ReloadCount, 1);
}

// The text stands in for each of the two game config files, so its rows are met again for the
// second path, yet the count is 2 and not 4. The callback runs once for the whole reload, not once
// per path.
TEST_F(SettingsTest, ReloadWithStringUsesTheTextForEveryPath) {
    int reloads = 0;
    // Loaded gives access to the object without starting a load, as the empty list of reads below
    // confirms.
    auto& settings = AppSettings::GameConfigSettings::Loaded();
    settings.OnReload = [&] { ++reloads; };
    settings.ReloadAllWithString("Id\tValue\nstring\tstring\na\t1\nb\t2\n");
    EXPECT_EQ(settings.Count(), 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(AppSettings::GameConfigSettings::Get("b")->Value, "2");
}

// A reload of everything must not pull in settings that nobody has used yet. Get loads
// TestSettings on demand.
TEST_F(SettingsTest, ManagerReloadsOnlyLoadedSettings) {
    AppSettings::SettingsManager::AllSettingsReload();
    EXPECT_TRUE(reads.empty());
    Put("Test.q", "Id\tValue\nstring\tI18N\nhello\tHello there\n");
    auto row = AppSettings::TestSettings::Get("hello");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Value.Origin, "Hello there");
    // No string table is present in this test, so the text carries its origin and no translation.
    EXPECT_EQ(row->Value.Translated, std::nullopt);
    AppSettings::SettingsManager::AllSettingsReload();
    // The first load counts as 1 and the reload through the manager makes 2.
    EXPECT_EQ(AppSettings::TestSettings::Loaded().ReloadCount, 2);
    EXPECT_EQ(AppSettings::GameConfigSettings::Loaded().ReloadCount, 0);
}

// The table maps Id, the source text, to Value. An empty Value counts as no translation, and for a
// repeated Id the later row wins. Value is the first column, so the two "Twice" rows still differ
// in their first cell.
TEST_F(SettingsTest, StringTableTranslatesSourceTexts) {
    using Quernkit::I18NModule;
    EXPECT_EQ(I18NModule::Lang(), "zh_CN");
    // The table file does not exist yet. The failure must not be remembered, because the next Str
    // call has to find the file written below.
    EXPECT_THROW(I18NModule::Str("Start"), std::runtime_error);
    Put("I18N/zh_CN.q", "Value\tId\nstring\tstring\n开始\tStart\n\tEmpty\n旧\tTwice\n新\tTwice\n");
    bool found = false;
    auto start = I18NModule::Str("Start", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(start.Translated, "开始");
    EXPECT_EQ(start.Origin, "Start");
    EXPECT_EQ(std::string(start), "开始");
    auto missing = I18NModule::Str("Quit", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(missing.Translated, std::nullopt);
    EXPECT_EQ(missing.Origin, "Quit");
    EXPECT_FALSE(I18NModule::Str("Empty", &found).Translated);
    EXPECT_EQ(Quernkit::I18N::Str("Twice"), "新");

    // The table is read once per process: a new language changes nothing.
    I18NModule::SetLang("en_US");
    EXPECT_EQ(I18NModule::Str("Start").Translated, "开始");
    // The first entry is the failed attempt and the second the load that worked. There is no
    // "en_US" path, since the language is looked at only when the table is read.
    EXPECT_EQ(reads, (std::vector<std::string>{"Setting/I18N/zh_CN.q", "Setting/I18N/zh_CN.q"}));
}

// Other keys answer with an empty string, which counts as no language chosen. The result is worked
// out again on each call, so changing the list from "en_US,zh_CN" to "fr_FR" changes the answer at
// once.
TEST_F(SettingsTest, LanguageFallsBackToTheFirstListedWithoutKeepingIt) {
    using Quernkit::I18NModule;
    std::string languages = "en_US,zh_CN";
    I18NModule::Config = [&](std::string_view key) -> std::optional<std::string> {
        return key == "I18NLanguages" ? std::optional<std::string>(languages)
                                      : std::optional<std::string>("");
    };
    EXPECT_EQ(I18NModule::Lang(), "en_US");
    languages = "fr_FR";
    EXPECT_EQ(I18NModule::Lang(), "fr_FR");
}

} // namespace

namespace {

class LocallizationTest : public FrameworkFixture {};

// JSON keys are matched as numbers: the entry "x" must not stop the load, and id 13 has no text
// because its value is a number, not a string. After the switch to the language at index 0, id 12
// gives nothing although the JSON still holds it.
TEST_F(LocallizationTest, TextsByIdOnlyForTraditionalChinese) {
    LocallizationManager::ReadJson = [] { return std::string(R"({"12":"開始","x":"skip","13":5})"); };
    auto& manager = LocallizationManager::Instance();
    EXPECT_EQ(manager.CurrentLanguage(), languageEnum::TraditionChinese);
    EXPECT_EQ(manager.GetLocallizationValueById(12), "開始");
    EXPECT_EQ(manager.GetLocallizationValueById(13), std::nullopt);
    EXPECT_EQ(manager.GetLocallizationValueById(99), std::nullopt);
    manager.SetLanaguage(LocallizationManager::GetLanguageEnumByIndex(0));
    EXPECT_EQ(manager.GetLocallizationValueById(12), std::nullopt);
}

// The preference is stored before the manager is asked for its language, since a stored 0 must be
// told apart from no stored value, which gives Traditional Chinese.
TEST_F(LocallizationTest, StoredZeroSelectsSimplifiedAndAMissingFileIsEmpty) {
    Engine::PlayerPrefs::SetInt("SetLanguage", 0);
    auto& manager = LocallizationManager::Instance();
    EXPECT_EQ(manager.CurrentLanguage(), languageEnum::SimpleChinese);
    // Without this switch the lookup would be empty because of the language alone and would say
    // nothing about the missing file.
    manager.SetLanaguage(languageEnum::TraditionChinese);
    EXPECT_EQ(manager.GetLocallizationValueById(12), std::nullopt);
}

} // namespace
