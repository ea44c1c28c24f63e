/*
 * Writes each event that Input reports to its observer as one line of replay text, with the
 * observer installed only once the file is open and removed before it closes.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"

namespace Engine {

bool InputRecorder::Start(const std::filesystem::path& file, std::string* error) {
    // Ends a recording already running, so that the stream can be opened again.
    Stop();
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + file.string();
        }
        return false;
    }
    out << "# recorded input: one event a line, frames counted from the first frame\n";
    out.flush();
    // The frames are counted by the input's own step, which runs every frame from now on.
    Input::EnsureScheduled();
    firstFrame = Input::FramesApplied();
    Input::SetObserver([this](const InputEvent& event) {
        InputEvent e = event;
        // With firstFrame 120, an event for frame 125 is written as frame 5.
        e.frame -= firstFrame;
        out << InputReplay::Format(e) << '\n';
        out.flush();
    });
    return true;
}

void InputRecorder::Stop() {
    if (out.is_open()) {
        Input::SetObserver(nullptr);
        out.close();
    }
}

} // namespace Engine
