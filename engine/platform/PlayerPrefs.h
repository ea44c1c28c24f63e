#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The key-value store: one SQLite file, "prefs.sqlite" in the persistent data folder unless Open names
// another. Values live in memory from the moment the store opens (on first use); Set and Delete change
// memory only, and Save writes every pending change in one transaction. Close saves too; nothing else does.
//
// A value read as a type other than the one it was stored as gives the default. A file that cannot be read
// as a store is logged, renamed to "<name>.corrupt" (a numbered name when that exists) and replaced by an
// empty store. Without a usable file the store keeps working in memory and Save logs the failure.
class PlayerPrefs {
public:
    static void Open(const std::filesystem::path& file);
    static void Close();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Returns false (and logs) when the changes could not be written; they stay pending.
    static bool Save();
};

} // namespace Engine
