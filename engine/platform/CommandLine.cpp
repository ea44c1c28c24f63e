/*
 * Steps through the program's arguments with one shared index: Next takes a flag, and Value takes
 * the word after it.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>

namespace Engine {

CommandLine::CommandLine(int argc, const char* const* argv) {
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
}

std::string_view CommandLine::Next() {
    flag = AtEnd() ? std::string_view() : args[next++];
    return flag;
}

std::optional<std::string_view> CommandLine::Value() {
    if (AtEnd()) {
        // The flag last returned by Next names the culprit.
        error = "missing value for " + std::string(flag);
        return std::nullopt;
    }
    return args[next++];
}

std::optional<int> CommandLine::Int(std::string_view text) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int, so "12x" and "+5" give nothing.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace Engine
