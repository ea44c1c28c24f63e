/*
 * Writes a chunk's lightmaps into the global table and later clears the same slots, with
 * GetGlobalIndex giving the slot in both directions. Both operations edit a local table and assign
 * it back at the end. The static dummyFirstLMGIndex is shared by all chunks and tells whose colour
 * lightmap slot 0 is borrowing.
 */
#include "world/ChunkLightMapSetting.h"

#include <algorithm>

namespace BrixFramework {

// Lightmaps past the end of globalIndex keep their own index, and negative input is returned
// unchanged.
int ChunkLightMapSetting::GetGlobalIndex(int i) const {
    if (i < 0) {
        return i;
    }
    return static_cast<size_t>(i) < globalIndex.size() ? globalIndex[i] : i;
}

void ChunkLightMapSetting::LoadSettings() {
    if (lightmapLight.empty()) {
        return;
    }
    needReleaseLightmap = true;
    const int largest = globalIndex.empty() ? 0 : *std::max_element(globalIndex.begin(), globalIndex.end());
    auto table = Engine::LightmapSettings::lightmaps;
    // Indices {3, 7} need 8 slots. With an empty or all-negative list the result is 1, so slot 0
    // exists for the code below.
    const size_t needed = static_cast<size_t>(std::max(largest, 0)) + 1;
    if (table.size() < needed) {
        table.resize(needed);
    }
    for (size_t i = 0; i < lightmapLight.size(); ++i) {
        const int s = GetGlobalIndex(static_cast<int>(i));
        if (s < 0 || static_cast<size_t>(s) >= table.size()) {
            continue;
        }
        if (s == 0) {
            dummyFirstLMGIndex = 0;
        }
        table[s].lightmapColor = lightmapLight[i];
        table[s].lightmapDir = Dir(i);
    }
    // Slot 0 is still empty, so it borrows this chunk's first lightmap and records the slot it
    // came from.
    if (!table[0].lightmapColor) {
        table[0].lightmapColor = lightmapLight[0];
        dummyFirstLMGIndex = GetGlobalIndex(0);
    }
    Engine::LightmapSettings::lightmaps = std::move(table);
}

void ChunkLightMapSetting::ReleaseLightmap() {
    if (!needReleaseLightmap) {
        return;
    }
    // Cleared first, so a second release, such as the one from OnDestroy, does nothing.
    needReleaseLightmap = false;
    auto table = Engine::LightmapSettings::lightmaps;
    if (lightmapLight.empty() || table.empty()) {
        return;
    }
    for (size_t i = 0; i < lightmapLight.size(); ++i) {
        const int s = GetGlobalIndex(static_cast<int>(i));
        // Slot 0 was borrowing this lightmap, so the borrowed copy must go too.
        if (s == dummyFirstLMGIndex) {
            dummyFirstLMGIndex = -1;
            table[0].lightmapColor = nullptr;
        }
        if (s >= 0 && static_cast<size_t>(s) < table.size()) {
            table[s].lightmapColor = nullptr;
            table[s].lightmapDir = nullptr;
        }
    }
    // Another chunk may still be loaded: the first filled slot becomes the new source for slot 0.
    if (!table[0].lightmapColor) {
        for (size_t k = 0; k < table.size(); ++k) {
            if (table[k].lightmapColor) {
                table[0].lightmapColor = table[k].lightmapColor;
                dummyFirstLMGIndex = static_cast<int>(k);
                break;
            }
        }
    }
    Engine::LightmapSettings::lightmaps = std::move(table);
}

} // namespace BrixFramework
