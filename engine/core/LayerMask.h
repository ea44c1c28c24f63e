#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Engine {

// Layers 0..31 by number and name.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    // -1 when no layer bears the name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static void SetLayerName(int layer, std::string_view name);
    static int GetMask(std::initializer_list<std::string_view> names);
    // The mask bit of `layer`; none for a layer outside 0..31 (such as the -1 of an unknown name).
    static int Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
    }
    static void Reset();

private:
    static std::array<std::string, kLayerCount>& Names();
};

} // namespace Engine
