#pragma once

#include "foundation/i18n/QuernkitI18N.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quernkit {

// Translates source texts through the string table of the current language, "I18N/{lang}{ext}" among the
// settings, with the columns Id (source) and Value (translation). The table is read once per process.
class I18NModule {
public:
    // The configured language, kept once read; with none configured the first listed language (not kept).
    static std::string Lang();
    // Takes effect for a table not read yet.
    static void SetLang(std::string_view lang) { _lang = std::string(lang); }
    // Reads the table once; a missing table throws and leaves it unread, so the next Str tries again.
    static void Init();
    static I18N Str(std::string_view text) { return Str(text, nullptr); }
    static I18N Str(std::string_view text, bool* found);

    // Engine configuration value of section "Quernkit.I18N"; replaceable for tests.
    static inline std::function<std::optional<std::string>(std::string_view key)> Config;

    static void ResetForTests();

private:
    static std::optional<std::string> ConfigValue(std::string_view key);

    static inline std::unordered_map<std::string, std::string> Strs;
    static inline std::optional<std::string> _lang;
    static inline bool _isInited = false;
};

} // namespace Quernkit
