#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Reads a clip's frames in order from a position: decoded from the clip's file bytes by libsndfile, or
// asked of a clip's sample callbacks. Each playing voice of a streamed clip has its own.
class AudioClipStream {
public:
    using Reader = std::function<void(std::span<float> data)>;
    using Positioner = std::function<void(int position)>;

    ~AudioClipStream();

    // Null, with `error` set, when libsndfile cannot read the bytes as a sound.
    static std::unique_ptr<AudioClipStream> OpenFile(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                     std::string& error);
    static std::unique_ptr<AudioClipStream> FromCallbacks(int channels, int frequency, std::int64_t frames,
                                                          Reader reader, Positioner positioner);

    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    std::int64_t Frames() const { return frames; }
    std::int64_t Position() const { return position; }

    // Moves to `frame` (clamped to the clip).
    void Seek(std::int64_t frame);
    // Fills `out` (interleaved) from the position on, as far as the clip goes; returns the frames read, fewer
    // than asked only at the end of the clip or where the file's data stops short.
    std::int64_t Read(std::span<float> out);

private:
    struct File;
    AudioClipStream() = default;

    std::unique_ptr<File> file;
    Reader reader;
    Positioner positioner;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
    std::int64_t position = 0;
};

} // namespace Engine
