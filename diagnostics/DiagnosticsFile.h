#pragma once

#include "engine/core/LocalTime.h"
#include "engine/core/math/Vector3.h"

#include <filesystem>
#include <string>
#include <string_view>

// Files of the developer tools: tables and screenshots under the data folder.
class DiagnosticsFile {
public:
    // The data folder that every tool writes under.
    static std::filesystem::path DataFolder();
    // The run stamp naming a tool's output folder: 2020Y3M1D14H5M9S.
    static std::string RunStamp(const Engine::LocalTime& t);
    // A number in its shortest form: 0 as "0", 1.5 as "1.5".
    static std::string Number(float value);
    // The engine's vector text with one decimal place: (1.0, 2.5, -3.0).
    static std::string VectorText(Engine::Vector3 v);
    // The vector text as a table cell, "," replaced by ";": (1.0; 2.5; -3.0).
    static std::string VectorCell(Engine::Vector3 v);
    // `name` without separators, ".." and NUL, so that it stays one file name inside its folder.
    static std::string CleanName(std::string_view name);
    // Replaces `file` with `text`, creating its folder; false when anything fails.
    static bool WriteText(const std::filesystem::path& file, std::string_view text, bool byteOrderMark);
    // Writes the screen's pixels as PNG to `file`, creating its folder, once the frame has been rendered (a
    // write that fails is logged); false when the screen has no size.
    static bool CaptureScreen(const std::filesystem::path& file);
};
