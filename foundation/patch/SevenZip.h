#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Tools {

// Writes 7z archives of one file each.
class SevenZip {
public:
    // Writes the archive `path` holding `bytes` as the entry `entryName`; throws std::runtime_error.
    static void Write(const std::filesystem::path& path, const std::string& entryName,
                      std::span<const std::uint8_t> bytes);
};

} // namespace Tools
