/*
 * Holds one shared table of 32 layer names and maps between names, numbers and bit masks. Lookups,
 * renames and Reset all work on the array behind Names(), without a lock. A hook registered at
 * static initialization lets ResetRegistry restore the built-in names.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/ResetRegistry.h"
namespace Engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInLayers() {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

} // namespace

std::array<std::string, LayerMask::kLayerCount>& LayerMask::Names() {
    static std::array<std::string, kLayerCount> names = BuiltInLayers();
    return names;
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) {
        // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
        return -1;
    }
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

// The view points into the table, so renaming that layer or calling Reset can leave it dangling.
std::string_view LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? std::string_view(Names()[layer]) : std::string_view();
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 0 && layer < kLayerCount) {
        Names()[layer] = name;
    }
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) {
            // Unknown names add no bit; "Default" and "UI" give 1 | 32 = 33.
            mask |= static_cast<int>(1u << l);
        }
    }
    return mask;
}

void LayerMask::Reset() {
    Names() = BuiltInLayers();
}

} // namespace Engine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Engine::LayerMask", [] { Engine::LayerMask::Reset(); });

} // namespace
