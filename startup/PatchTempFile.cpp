/*
 * Streams pieces to disk and hashes them on the way. A failed open or write sticks in the flag, so
 * later writes return false, and Close belongs before MoveTo so buffered bytes reach the disk
 * first.
 */
#include "startup/PatchTempFile.h"

PatchTempFile::~PatchTempFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!moved) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

bool PatchTempFile::Write(std::span<const std::uint8_t> piece) {
    if (file == nullptr && !faulty) {
        file = std::fopen(path.c_str(), "wb");
        faulty = file == nullptr;
    }
    if (faulty) {
        return false;
    }
    digest.Update(piece);
    faulty = std::fwrite(piece.data(), 1, piece.size(), file) != piece.size();
    return !faulty;
}

bool PatchTempFile::Close() {
    // A download without pieces still gets an empty file here, so MoveTo has something to rename.
    if (file == nullptr && !faulty) {
        file = std::fopen(path.c_str(), "wb");
        faulty = file == nullptr;
    }
    if (file != nullptr) {
        faulty = std::fclose(file) != 0 || faulty;
        file = nullptr;
    }
    return !faulty;
}

bool PatchTempFile::MoveTo(const std::filesystem::path& target, std::error_code& ec) {
    std::filesystem::rename(path, target, ec);
    moved = !ec;
    return moved;
}
