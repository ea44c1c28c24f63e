#pragma once

#include "foundation/patch/Md5.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

// The temporary file a download streams into: created with the first piece, on the thread that writes
// it, with the MD5 digest taken as the pieces arrive. Removed when dropped unless it was moved into place.
class PatchTempFile {
public:
    explicit PatchTempFile(std::filesystem::path path) : path(std::move(path)) {}
    ~PatchTempFile();
    PatchTempFile(const PatchTempFile&) = delete;
    PatchTempFile& operator=(const PatchTempFile&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Appends a piece; false once a write failed.
    bool Write(std::span<const std::uint8_t> piece);
    // Closes the file (creating it when no piece came); false when a write failed.
    bool Close();
    // The digest of every byte written; ends the digest.
    std::string HexDigest() { return digest.HexDigest(); }
    // Renames the closed file to `target`; false (and the file removed) on failure.
    bool MoveTo(const std::filesystem::path& target, std::error_code& ec);

private:
    std::filesystem::path path;
    std::FILE* file = nullptr;
    Quern::Md5 digest;
    bool faulty = false;
    bool moved = false;
};
