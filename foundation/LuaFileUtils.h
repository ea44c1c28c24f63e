#pragma once

#include "engine/script/LuaFileLookup.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where every script comes from: loose files through ordered search patterns, and an in-memory map of
// script buffers filled from the script bundles. Main thread only.
class LuaFileUtils : public Engine::LuaFileLookup {
public:
    struct LuaBuffer {
        std::string buffer;
        bool isNewest = false;
    };

    // The process-wide object, created on first read.
    static std::shared_ptr<LuaFileUtils> Instance();

    LuaFileUtils();

    bool AddSearchPath(const std::string& path, bool front) override;
    bool RemoveSearchPath(std::string_view path);
    std::string GetPackagePath() const;
    void AddLuaFileBuffer(std::string_view luaPath, std::string buffer, bool isNewest);
    // The full path of a loose script file; empty text for an empty name; none when nothing exists.
    std::optional<std::string> FindFile(std::string_view fileName) const;
    std::optional<std::string> ReadFile(std::string_view fileName) override;
    std::optional<std::string> ReadZipFile(std::string_view fileName) const;
    std::string FindFileError(std::string_view fileName) override;
    static std::string GetOSDir();
    // Clears the process-wide object; the next Instance() creates a new one.
    virtual void Dispose();

    bool BeZip = false;
    std::vector<std::string> SearchPaths;
    std::map<std::string, LuaBuffer, std::less<>> ZipMap;

private:
    static inline std::shared_ptr<LuaFileUtils> instance;
};
