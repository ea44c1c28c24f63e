#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Reads a program's arguments in order: positional arguments, flags, and the value that follows a flag.
class CommandLine {
public:
    // The arguments after the program name.
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(std::vector<std::string_view> args) : args(std::move(args)) {}

    std::size_t Remaining() const { return args.size() - next; }
    bool AtEnd() const { return next >= args.size(); }
    // The next argument; empty at the end.
    std::string_view Next();
    // The argument after the flag just read; none at the end, with `error` set to "missing value for
    // FLAG".
    std::optional<std::string_view> Value();
    const std::string& Error() const { return error; }

    // A whole decimal number filling all of `text`.
    static std::optional<int> Int(std::string_view text);

private:
    std::vector<std::string_view> args;
    std::size_t next = 0;
    std::string_view flag;
    std::string error;
};

} // namespace Engine
