#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace Engine {

// A zip archive opened for reading, from a file (mapped into memory) or from bytes kept in memory.
class ZipArchive {
public:
    // Null when the file or the bytes are not a readable zip archive.
    static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes);
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view entry) const;
    // The entry's bytes, or nothing when it is missing or unreadable.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view entry) const;

private:
    bool OpenSource(std::span<const std::uint8_t> bytes);
    bool ReadPart(std::uint64_t index, std::uint64_t start, std::uint64_t length, std::uint8_t* out) const;

    std::vector<std::uint8_t> memory;       // backs an archive opened from memory
    std::span<const std::uint8_t> mapped{}; // backs an archive opened from a file
    std::uint64_t archiveSize = 0;
    zip* archive = nullptr;
};

// Writes a zip archive; entries are stored uncompressed, in the order they are added.
class ZipWriter {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(std::string_view entry, std::span<const std::uint8_t> bytes);
    void Add(std::string_view entry, std::string_view text);
    // Writes the archive; throws std::runtime_error on failure.
    void Close();

private:
    zip* archive = nullptr;
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> buffers; // kept until Close
};

} // namespace Engine
