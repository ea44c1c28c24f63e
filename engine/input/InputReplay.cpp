/*
 * Turns replay text into a list of events ordered by frame, plays that list into Input, and writes
 * single events back as text. Load reads a bounded file and hands it to Parse, which refuses the
 * whole text at the first bad line. Start registers InjectDue as an input feed; each call injects
 * the events of one frame and moves the frame counter on, and the call that injects the last event
 * also removes the feed. Parse and Format must agree on the words, their order and the escapes,
 * since recordings are written with one and read with the other.
 */
#include "engine/input/InputReplay.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace Engine {

namespace {

// The match is exact and case-sensitive. An empty word, as left by a line that broke off early,
// gives none.
std::optional<TouchPhase> PhaseNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, TouchPhase>, 5> phases{
        {{"began", TouchPhase::Began},
         {"moved", TouchPhase::Moved},
         {"stationary", TouchPhase::Stationary},
         {"ended", TouchPhase::Ended},
         {"canceled", TouchPhase::Canceled}}};
    for (auto [n, p] : phases) {
        if (n == name) {
            return p;
        }
    }
    return std::nullopt;
}

// Three outcomes: true for "down", false for "up", none for anything else, so a misspelt word is
// not taken for a release.
std::optional<bool> Pressed(const std::string& word) {
    if (word == "down") {
        return true;
    }
    if (word == "up") {
        return false;
    }
    return std::nullopt;
}

// Text with its escapes resolved: "\\" is a backslash, "\xHH" the byte HH; none for another escape.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            // Steps over the second backslash; the loop's own increment passes the first.
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            // Both digits were checked above, so stoi cannot throw here. "\x41" gives 65, the
            // letter A.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            // Also reached by a single backslash at the end and by "\x" with fewer than two hex
            // digits after it.
            return std::nullopt;
        }
    }
    return out;
}

// Escapes what a line cannot hold as it is: the backslash, the comment sign, control characters, and
// blanks at either end (the reader skips them).
std::string Escape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because bytes from 0x80 up could be negative as plain char and would then
        // count as control characters; UTF-8 text passes through unescaped.
        const auto c = static_cast<unsigned char>(text[i]);
        // Only the outermost blank on each side is escaped: " a b" becomes "\x20a b", and the
        // inner blank stays.
        const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '#' || c < 0x20 || c == 0x7f || edgeBlank) {
            // Four characters and the terminator: '#' becomes \x23.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Shortest text that reads back as the same float.
std::string Number(float v) {
    std::array<char, 32> text{};
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminator, so
    // the string is built from the two pointers.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), v).ptr;
    return {text.data(), end};
}

} // namespace

std::optional<InputReplay> InputReplay::Parse(std::string_view text, std::string* error) {
    InputReplay replay;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Captures by reference, so the message carries the line number reached at the time of the
    // call.
    auto fail = [&](std::string_view why) -> std::optional<InputReplay> {
        if (error != nullptr) {
            *error = "line " + std::to_string(number) + ": " + std::string(why);
        }
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before anything is parsed, even on a text line; a typed '#' therefore
        // has to be stored as \x23.
        std::string content = line.substr(0, line.find('#'));
        std::istringstream in(content);
        Event e;
        std::string kind;
        if (!(in >> e.frame)) {
            // Reading the number also fails on an empty or comment-only line; only leftover
            // characters make it an error. The '\r' lets blank lines with Windows line ends pass.
            if (content.find_first_not_of(" \t\r") == std::string::npos) {
                continue;
            }
            return fail("expected a frame number");
        }
        // Playback counts up from 0, so an event with a negative frame would never come due and
        // would hold back all those behind it.
        if (e.frame < 0 || !(in >> kind)) {
            return fail("expected an event after the frame");
        }
        std::string word;
        bool ok = true;
        if (kind == "touch") {
            e.kind = Event::Kind::Touch;
            ok = static_cast<bool>(in >> e.id >> e.position.x >> e.position.y >> word);
            // If the numbers failed to parse, word is still empty and no phase is found. The
            // fallback below merely fills the field, as ok is false by then and the event is
            // refused.
            auto phase = PhaseNamed(word);
            ok = ok && phase.has_value();
            e.phase = phase.value_or(TouchPhase::Began);
        } else if (kind == "mouse" || kind == "scroll") {
            e.kind = kind == "mouse" ? Event::Kind::Mouse : Event::Kind::Scroll;
            ok = static_cast<bool>(in >> e.position.x >> e.position.y);
        } else if (kind == "button" || kind == "key") {
            e.kind = kind == "button" ? Event::Kind::Button : Event::Kind::Key;
            ok = static_cast<bool>(in >> e.id >> word);
            auto pressed = Pressed(word);
            // Buttons are held to 0 to 2, the range of Mouse0 to Mouse2; a key may have any
            // integer code.
            ok = ok && pressed.has_value() && (kind == "key" || (e.id >= 0 && e.id <= 2));
            e.pressed = pressed.value_or(false);
        } else if (kind == "accel") {
            e.kind = Event::Kind::Acceleration;
            ok = static_cast<bool>(in >> e.acceleration.x >> e.acceleration.y >> e.acceleration.z);
        } else if (kind == "axis") {
            e.kind = Event::Kind::Axis;
            ok = static_cast<bool>(in >> e.text >> e.value);
        } else if (kind == "text") {
            e.kind = Event::Kind::Text;
            // Skips the blanks after the word "text" and takes the remaining line, inner blanks
            // included. A line with nothing after "text" is accepted as an empty string.
            std::getline(in >> std::ws, e.text);
            auto unescaped = Unescape(e.text);
            ok = unescaped.has_value();
            e.text = unescaped.value_or("");
        } else {
            return fail("unknown event '" + kind + "'");
        }
        std::string rest;
        if (kind != "text" && in >> rest) {
            ok = false; // trailing words are a typo, not something to ignore
        }
        if (!ok || !std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.value) ||
            !std::isfinite(e.acceleration.x) || !std::isfinite(e.acceleration.y) ||
            !std::isfinite(e.acceleration.z)) {
            return fail("bad " + kind + " event");
        }
        // InjectDue walks the list with a single index and relies on this order. Equal frames are
        // fine and keep their order in the file.
        if (!replay.events.empty() && e.frame < replay.events.back().frame) {
            return fail("frames go backwards");
        }
        replay.events.push_back(std::move(e));
    }
    return replay;
}

std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<InputReplay> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    // With the error code given, status does not throw. A missing file passes this check and is
    // reported when opening it fails.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // Devices and pipes never end; folders hold no events.
        return fail("not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail("cannot read " + file.string());
    }
    // Bounded as it is read, so a file that grows while it is read is refused too.
    std::string text;
    std::array<char, 64 * 1024> chunk;
    // The last, short read sets the stream's fail state but still delivers bytes, hence the gcount
    // test. A file of 100 KiB arrives as 65536 and then 36864 bytes.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > MaxFileBytes) {
            return fail("larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MiB");
        }
    }
    return Parse(text, error);
}

// Puts the words in the order Parse takes them: key 97 pressed in frame 5 gives "5 key 97 down".
std::string InputReplay::Format(const Event& e) {
    std::string line = std::to_string(e.frame) + " ";
    auto pair = [](Vector2 v) { return Number(v.x) + " " + Number(v.y); };
    auto updown = [](bool pressed) { return pressed ? " down" : " up"; };
    switch (e.kind) {
    case Event::Kind::Touch: {
        // Indexed by the value of TouchPhase, so the order must follow the enum; at() throws for a
        // value outside it.
        static constexpr std::array<const char*, 5> phases{"began", "moved", "stationary", "ended",
                                                           "canceled"};
        return line + "touch " + std::to_string(e.id) + " " + pair(e.position) + " " +
               phases.at(static_cast<size_t>(e.phase));
    }
    case Event::Kind::Mouse:
        return line + "mouse " + pair(e.position);
    case Event::Kind::Button:
        return line + "button " + std::to_string(e.id) + updown(e.pressed);
    case Event::Kind::Key:
        return line + "key " + std::to_string(e.id) + updown(e.pressed);
    case Event::Kind::Scroll:
        return line + "scroll " + pair(e.position);
    case Event::Kind::Text:
        return line + "text " + Escape(e.text);
    case Event::Kind::Acceleration:
        return line + "accel " + Number(e.acceleration.x) + " " + Number(e.acceleration.y) + " " +
               Number(e.acceleration.z);
    case Event::Kind::Axis:
        return line + "axis " + e.text + " " + Number(e.value);
    }
    return line;
}

// Rewinds to the first event. Called during playback it drops the old feed first, so only one feed
// advances the frame counter.
void InputReplay::Start() {
    Stop();
    next = 0;
    frame = 0;
    playing = true;
    feed = Input::AddFeed([this] { InjectDue(); });
}

void InputReplay::Stop() {
    if (playing) {
        playing = false;
        // Clears the stored id along with the removal; the playing flag makes a second Stop do
        // nothing.
        Input::RemoveFeed(std::exchange(feed, 0));
    }
}

// Runs once a frame. With events at frames 0, 0 and 3, the first call injects two, the next two
// calls inject nothing, and the fourth injects the last and stops.
void InputReplay::InjectDue() {
    while (next < events.size() && events[next].frame == frame) {
        const Event& e = events[next++];
        switch (e.kind) {
        case Event::Kind::Touch:
            Input::InjectTouch(e.id, e.position, e.phase);
            break;
        case Event::Kind::Mouse:
            Input::InjectMousePosition(e.position);
            break;
        case Event::Kind::Button:
            Input::InjectMouseButton(e.id, e.pressed);
            break;
        case Event::Kind::Key:
            // Codes without an enumerator, such as 98, pass through as plain numbers.
            Input::InjectKey(static_cast<KeyCode>(e.id), e.pressed);
            break;
        case Event::Kind::Scroll:
            Input::InjectScroll(e.position);
            break;
        case Event::Kind::Text:
            Input::InjectText(e.text);
            break;
        case Event::Kind::Acceleration:
            Input::InjectAcceleration(e.acceleration);
            break;
        case Event::Kind::Axis:
            Input::InjectAxis(e.text, e.value);
            break;
        }
    }
    ++frame;
    // Ends playback in the call that injected the last event; an empty replay ends on its first
    // call. The feed is thus removed from inside its own call, so this stays the last step.
    if (next >= events.size()) {
        Stop();
    }
}

} // namespace Engine
