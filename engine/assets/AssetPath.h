#pragma once

#include "engine/core/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace Engine {

// Text helpers for asset paths and urls ('/' separated, ASCII letter case).
class AssetPath {
public:
    static std::string Lower(std::string_view text) { return AsciiCase::Lower(text); }
    // The part after the last '/'.
    static std::string_view FileName(std::string_view path) {
        const size_t slash = path.find_last_of('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }
    // The file name without its last extension.
    static std::string_view FileNameWithoutExtension(std::string_view path) {
        const std::string_view file = FileName(path);
        return file.substr(0, file.find_last_of('.'));
    }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return AsciiCase::Equal(a, b); }
};

} // namespace Engine
