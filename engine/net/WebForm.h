#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A multipart form: text fields and binary parts in the order added.
class WebForm {
public:
    struct Encoded {
        std::string contentType;
        std::vector<std::uint8_t> body;
    };

    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string fieldName, std::span<const std::uint8_t> bytes, std::string fileName = "",
                       std::string mimeType = "application/octet-stream");

    // The body with a fresh random boundary that occurs in no part, and the content type that names it in
    // double quotes: multipart/form-data; boundary="...".
    Encoded Encode() const;

private:
    struct Part {
        std::string name;
        std::vector<std::uint8_t> data;
        std::string fileName;
        std::string mimeType;
        bool binary;
    };
    std::vector<Part> parts;
};

} // namespace Engine
