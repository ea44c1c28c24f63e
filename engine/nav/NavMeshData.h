#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// The stored form of a navigation mesh, written by the packer and read by the client: "QNAV", a format
// version, the size and CRC-32 of the payload, then the payload, one Detour tile. Reading checks every
// count and index of the tile against its size, so that a damaged or foreign asset is refused rather
// than handed to Detour.
class NavMeshData {
public:
    static constexpr std::uint32_t kVersion = 1;

    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> tile);
    // The tile, or an empty result with `error` set.
    static std::vector<std::uint8_t> Decode(std::span<const std::uint8_t> stored, std::string& error);
};

} // namespace Engine
