#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Recorded input played back frame by frame. One event a line, '#' starts a comment:
//   <frame> touch <finger> <x> <y> began|moved|stationary|ended|canceled
//   <frame> mouse <x> <y>
//   <frame> button <0-2> down|up
//   <frame> key <code> down|up
//   <frame> scroll <dx> <dy>
//   <frame> text <characters to the end of the line; \\ a backslash, \xHH any byte>
//   <frame> accel <x> <y> <z>        the accelerometer reading in g, kept until the next one
//   <frame> axis <name> <value>      a named axis, kept until the next value
// Frames count from 0, the first frame after Start.
class InputReplay {
public:
    using Event = InputEvent;

    // Null, with `error` set to the line and reason, when the text does not parse.
    static std::optional<InputReplay> Parse(std::string_view text, std::string* error = nullptr);
    // Only regular files of at most MaxFileBytes are read.
    static std::optional<InputReplay> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

    const std::vector<Event>& Events() const { return events; }
    int LastFrame() const { return events.empty() ? -1 : events.back().frame; }
    // The event as a line of a replay file (without the line end); Parse reads it back as it was.
    static std::string Format(const Event& event);

    // Feeds the events to the input at the start of their frames, until every one is played. The replay
    // must outlive its playing.
    void Start();
    void Stop();
    bool IsPlaying() const { return playing; }

private:
    void InjectDue();

    std::vector<Event> events;
    size_t next = 0;
    int frame = 0;
    int feed = 0;
    bool playing = false;
};

} // namespace Engine
