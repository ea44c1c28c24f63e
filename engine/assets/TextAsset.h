#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Text or raw bytes stored as an asset.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::vector<std::uint8_t> content) : bytes(std::move(content)) {}
    std::string_view TypeName() const override { return "TextAsset"; }

    std::span<const std::uint8_t> Bytes() const { return bytes; }
    // The bytes read as UTF-8.
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }

private:
    std::vector<std::uint8_t> bytes;
};

} // namespace Engine
