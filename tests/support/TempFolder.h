/*
 * Ties a folder on disk to the lifetime of one object, with helpers that write and read files in
 * it by name.
 */
#pragma once

#include "foundation/AtomicFile.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test processes running side by side apart; the counter does so for
        // objects within one process.
        path = std::filesystem::temp_directory_path() /
               ("saltmarch-tables-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }

    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        Quern::AtomicFile::Write(path / name, bytes);
        return path / name;
    }
    std::string Read(const std::string& name) const { return Quern::AtomicFile::Read(path / name); }

    std::filesystem::path path;

private:
    static inline int counter = 0;
};
