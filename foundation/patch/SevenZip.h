#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Streams that entry of the archive file `archivePath` to `sink`, piece by piece, without holding it
    // whole. Stops with a fault when the entry grows past `limit` bytes or the sink refuses a piece. An
    // empty text when the entry arrived whole; else what went wrong.
    using Sink = std::function<bool(std::string_view piece)>;
    static std::string Extract(const std::filesystem::path& archivePath, std::string_view name,
                               std::uint64_t limit, const Sink& sink);
    // Writes the archive `path` holding `bytes` as the entry `entryName`; throws std::runtime_error.
    static void Write(const std::filesystem::path& path, const std::string& entryName,
                      std::span<const std::uint8_t> bytes);
};

} // namespace Quern
