/*
 * Keeps a libsndfile handle whose non-null state means the output is still open. Create opens the
 * partial file, Write appends frames to it, and Close finishes it, renames it and clears the
 * handle, after which Write does nothing. A writer destroyed with the handle still set closes and
 * deletes its partial file.
 */
#include "engine/audio/WavFileWriter.h"

#include <sndfile.h>

namespace Engine {

struct WavFileWriter::File {
    SNDFILE* sound = nullptr;
};

WavFileWriter::~WavFileWriter() {
    if (file && file->sound != nullptr) {
        sf_close(file->sound);
        std::error_code ec;
        std::filesystem::remove(partial, ec);
    }
}

std::unique_ptr<WavFileWriter> WavFileWriter::Create(const std::filesystem::path& path, int channels,
                                                     int rate, std::string& error) {
    std::unique_ptr<WavFileWriter> w(new WavFileWriter());
    w->path = path;
    w->partial = path;
    // Appends to the whole name, so mix.wav becomes mix.wav.partial in the same directory and the
    // final move is a plain rename.
    w->partial += ".partial";
    w->channels = channels;
    w->file = std::make_unique<File>();
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    w->file->sound = sf_open(w->partial.c_str(), SFM_WRITE, &info);
    if (w->file->sound == nullptr) {
        error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    sf_command(w->file->sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return w;
}

void WavFileWriter::Write(std::span<const float> frames) {
    if (file->sound != nullptr) {
        // The count is in frames, not samples: 960 floats in 2 channels are 480 frames.
        sf_writef_float(file->sound, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
    }
}

bool WavFileWriter::Close(std::string& error) {
    if (file->sound == nullptr) {
        error = "already closed";
        return false;
    }
    sf_close(file->sound);
    // The null handle keeps the destructor from closing the file again and deleting the partial.
    file->sound = nullptr;
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = "cannot move the mix into " + path.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace Engine
