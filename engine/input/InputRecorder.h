#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace Engine {

// Writes every input injection to a file in the replay format, frames counted from Start, so that a run
// played by hand can be played again with InputReplay. Lines are flushed as they are written: a run that
// ends abruptly keeps what it recorded.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder() { Stop(); }

    // False, with `error` set, when the file cannot be written.
    bool Start(const std::filesystem::path& file, std::string* error = nullptr);
    void Stop();
    bool IsRecording() const { return out.is_open(); }

private:
    std::ofstream out;
    int firstFrame = 0;
};

} // namespace Engine
