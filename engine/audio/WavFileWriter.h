#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// Writes interleaved float frames as a 16-bit PCM WAV file (samples beyond full scale are clipped). The
// file is written under a temporary name beside its place and moved there by Close, so an interrupted
// run leaves no half file under the name.
class WavFileWriter {
public:
    ~WavFileWriter();

    // Null, with `error` set, when the file cannot be made.
    static std::unique_ptr<WavFileWriter> Create(const std::filesystem::path& path, int channels, int rate,
                                                 std::string& error);
    void Write(std::span<const float> frames);
    // Finishes the file and moves it into place; false, with `error` set, when that fails.
    bool Close(std::string& error);
    const std::filesystem::path& Path() const { return path; }

private:
    WavFileWriter() = default;
    struct File;
    std::unique_ptr<File> file;
    std::filesystem::path path;
    std::filesystem::path partial;
    int channels = 2;
};

} // namespace Engine
