#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <tinyxml2.h>

// XML files of the channel layer.
class XmlTool {
public:
    // Null when the file does not exist; throws std::runtime_error for a file that is not well-formed.
    static std::unique_ptr<tinyxml2::XMLDocument> readXML(const std::filesystem::path& path);
    // A path relative to the application's data path; throws std::invalid_argument for one with "..".
    static std::unique_ptr<tinyxml2::XMLDocument> readXMLBelowAsster(std::string_view relativePath);
    // Writes a small sample document under the data path unless it exists.
    static void createTestXML();
};
