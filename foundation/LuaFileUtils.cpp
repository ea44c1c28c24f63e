/*
 * Finds and reads scripts, either as loose files or from buffers held in memory. ReadFile picks
 * the source: loose files go through FindFile, which fills each search pattern with the script
 * name, and memory reads go through ReadZipFile. Both strip a ".lua" ending, so "ui/main" and
 * "ui/main.lua" name the same script. Patterns are tried in list order, so their order decides
 * which of two equal names wins. FindFileError rebuilds the places for the message when a lookup
 * fails.
 */
#include "foundation/LuaFileUtils.h"

#include "engine/core/AsciiCase.h"
#include "engine/script/LuaException.h"
#include "foundation/LuaConst.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/EngineConfigs.h"
#include "foundation/settings/GameConst.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Accepts a leading slash of either kind or a drive letter with a colon, so "/a", "\a" and "C:a"
// all count as rooted. The cast is needed because std::isalpha is undefined for negative char
// values.
bool IsRooted(std::string_view path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])));
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string WithoutLuaExt(std::string_view name) {
    return std::string(EndsWith(name, ".lua") ? name.substr(0, name.size() - 4) : name);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // Moves past the inserted text, so a replacement that itself contains `from` is not expanded
    // again. `from` must not be empty, or the search would match at every position.
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed file query count as "no file" instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

std::string ReadWhole(const std::string& path) {
    // Binary mode keeps the bytes unchanged, which precompiled scripts need.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Engine::LuaException("cannot read " + path);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw Engine::LuaException("cannot read " + path);
    }
    return bytes;
}

} // namespace

std::shared_ptr<LuaFileUtils> LuaFileUtils::Instance() {
    if (!instance) {
        instance = std::make_shared<LuaFileUtils>();
    }
    return instance;
}

LuaFileUtils::LuaFileUtils() : BeZip(LuaEngine::GameConst::IsLoadFromBundle()) {}

bool LuaFileUtils::AddSearchPath(const std::string& path, bool front) {
    // A path already in the list keeps its place, even when `front` asks for the first position.
    if (std::find(SearchPaths.begin(), SearchPaths.end(), path) != SearchPaths.end()) {
        return false;
    }
    SearchPaths.insert(front ? SearchPaths.begin() : SearchPaths.end(), path);
    return true;
}

bool LuaFileUtils::RemoveSearchPath(std::string_view path) {
    auto it = std::find(SearchPaths.begin(), SearchPaths.end(), path);
    if (it == SearchPaths.end()) {
        return false;
    }
    SearchPaths.erase(it);
    return true;
}

std::string LuaFileUtils::GetPackagePath() const {
    // Starts and ends with a separator: patterns "a" and "b" give ";a;b;", and an empty list gives
    // ";".
    std::string text = ";";
    for (const std::string& p : SearchPaths) {
        text += p + ";";
    }
    return text;
}

// The key is stored as given, while ReadZipFile looks up lower-case names without ".lua", so a
// buffer must be added in that form to be found. An entry marked newest gives way only to another
// newest one; an unmarked entry is replaced by whatever comes later.
void LuaFileUtils::AddLuaFileBuffer(std::string_view luaPath, std::string buffer, bool isNewest) {
    auto it = ZipMap.find(luaPath);
    if (it == ZipMap.end()) {
        ZipMap.emplace(std::string(luaPath), LuaBuffer{std::move(buffer), isNewest});
    } else if (!it->second.isNewest || isNewest) {
        it->second = LuaBuffer{std::move(buffer), isNewest};
    }
}

std::optional<std::string> LuaFileUtils::FindFile(std::string_view fileName) const {
    if (fileName.empty()) {
        return std::string();
    }
    if (IsRooted(fileName)) {
        // A rooted name skips the patterns and is returned without checking that the file exists;
        // ReadFile makes that check itself.
        return EndsWith(fileName, ".lua") ? std::string(fileName) : std::string(fileName) + ".lua";
    }
    std::string name = WithoutLuaExt(fileName);
    for (const std::string& pattern : SearchPaths) {
        std::string path = ReplaceAll(pattern, "?", name);
        if (IsFile(path)) {
            return path;
        }
    }
    // The precompiled pattern comes last, so a match in the search paths wins over it.
    std::string path = ReplaceAll(LuaConst::luaBrDirRule(), "?", name);
    if (IsFile(path)) {
        return path;
    }
    return std::nullopt;
}

std::optional<std::string> LuaFileUtils::ReadZipFile(std::string_view fileName) const {
    // Lower-casing comes before the extension is cut because the cut matches only lower-case
    // ".lua": "UI/Main.LUA" becomes "ui/main.lua" and then "ui/main".
    std::string key = Engine::AsciiCase::Lower(fileName);
    key = WithoutLuaExt(key);
    auto it = ZipMap.find(key);
    if (it == ZipMap.end()) {
        return std::nullopt;
    }
    return it->second.buffer;
}

std::optional<std::string> LuaFileUtils::ReadFile(std::string_view fileName) {
    auto loose = [&]() -> std::optional<std::string> {
        std::optional<std::string> path = FindFile(fileName);
        // FindFile gives empty text for an empty name and an unchecked path for a rooted one, so
        // both are ruled out before reading.
        if (path && !path->empty() && IsFile(*path)) {
            return ReadWhole(*path);
        }
        return std::nullopt;
    };
    // Loose files come first only in development builds: the head code's publish flag cannot make a
    // published client prefer scripts from its writable folder.
    if (LuaEngine::GameConst::IsPublishVersion || !Debug::isDebugBuild()) {
        // Exactly one source is used here, with no fallback to the other when the script is
        // missing.
        return BeZip ? ReadZipFile(fileName) : loose();
    }
    if (auto bytes = loose()) {
        return bytes;
    }
    return ReadZipFile(fileName);
}

std::string LuaFileUtils::FindFileError(std::string_view fileName) {
    if (IsRooted(fileName)) {
        return std::string(fileName);
    }
    std::string name = WithoutLuaExt(fileName);
    std::string text;
    for (const std::string& pattern : SearchPaths) {
        text += "\n\tno file '" + pattern + "'";
    }
    text = ReplaceAll(text, "?", name);
    if (BeZip) {
        std::string ext =
            Quern::EngineConfigs::Get(Quern::QuernDefaultConfigs::AssetBundleExt).value_or(".q");
        size_t slash = name.rfind('/');
        std::string bundle;
        // The folder part of the name picks the bundle: with extension ".q", "ui/main/view" gives
        // "lua_ui_main.q", and "view", having no folder, gives "lua.q".
        if (slash != std::string::npos && slash >= 1) {
            std::string dir = name.substr(0, slash);
            std::replace(dir.begin(), dir.end(), '/', '_');
            bundle = "lua_" + dir + ext;
        } else {
            bundle = "lua" + ext;
        }
        text += "\n\tno file '" + name + "' in " + bundle;
    }
    return text;
}

std::string LuaFileUtils::GetOSDir() {
    return LuaConst::osDir;
}

void LuaFileUtils::Dispose() {
    if (instance) {
        instance.reset();
        SearchPaths.clear();
        ZipMap.clear();
    }
}
