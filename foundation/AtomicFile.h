#pragma once

#include <filesystem>
#include <string_view>

namespace Quern {

// Whole-file writes that never leave a half-written file behind.
class AtomicFile {
public:
    // Creates the parent folder when missing, writes a temporary file beside `path` and renames it into
    // place. Throws std::filesystem::filesystem_error or std::runtime_error on failure.
    static void Write(const std::filesystem::path& path, std::string_view bytes);
    // The whole file; throws std::runtime_error when it cannot be read.
    static std::string Read(const std::filesystem::path& path);
};

} // namespace Quern
