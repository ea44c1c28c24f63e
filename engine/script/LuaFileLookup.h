#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where the run time reads every script from: the file runner, `require` and the bootstrap script.
class LuaFileLookup {
public:
    virtual ~LuaFileLookup() = default;
    // The bytes of a script (source or bytecode), or none when no source holds it.
    virtual std::optional<std::string> ReadFile(std::string_view fileName) = 0;
    // The text that lists every place tried for `fileName`.
    virtual std::string FindFileError(std::string_view fileName) = 0;
    // Adds a search pattern holding one "?"; false when already present.
    virtual bool AddSearchPath(const std::string& pattern, bool front) = 0;
};

} // namespace Engine
