#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quern {

// 7z archives of one file each, as the publisher writes them and the client reads them.
class SevenZip {
public:
    // The entry of `archiveBytes` whose file name is the file name of `name`; none when the archive is
    // broken or lacks it.
    static std::optional<std::string> Read(std::string_view archiveBytes, std::string_view name);
    // Writes the archive `path` holding `bytes` as the entry `entryName`; throws std::runtime_error.
    static void Write(const std::filesystem::path& path, const std::string& entryName,
                      std::span<const std::uint8_t> bytes);
};

} // namespace Quern
