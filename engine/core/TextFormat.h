#pragma once

#include "engine/core/FormatArg.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" as literal braces.
// Formats: custom numeric patterns of '0', '#', '.' and ',' ("0.0##", "00", "#,##0"), and the standard
// "D", "F", "N" with an optional digit count. A bad pattern or index throws std::invalid_argument.
class TextFormat {
public:
    static std::string Format(std::string_view pattern, std::span<const FormatArg> args);
    template <class... A> static std::string Format(std::string_view pattern, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        return Format(pattern, std::span<const FormatArg>(list, sizeof...(A)));
    }
    // One value with one format specifier (the part after ':').
    static std::string FormatValue(const FormatArg& arg, std::string_view pattern);
};

} // namespace Engine
