/*
 * Hands out copies of UI materials with stencil settings written into them, sharing one copy among
 * all requests with equal settings. Add either finds a matching entry and raises its count or
 * builds a new one, and Remove lowers the count until the entry goes. All of this works on one
 * static list that is searched from the front, and a reset callback registered at start-up empties
 * it.
 */
#include "engine/ui/canvas/StencilMaterial.h"

#include "engine/assets/Material.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

namespace {

struct Entry {
    Ref<Material> base;
    std::shared_ptr<Material> variant;
    int stencilId, op, compare, colorMask, readMask, writeMask;
    int count;
};

std::vector<Entry>& Cache() {
    static std::vector<Entry> cache;
    return cache;
}

} // namespace

Material& StencilMaterial::Add(Material& base, int stencilId, Op op, Compare compare, int colorWriteMask,
                               int readMask, int writeMask) {
    // With no stencil id and all colour channels written, the base comes back uncounted, whatever
    // the operation and comparison are.
    if (stencilId <= 0 && colorWriteMask == kColorWriteAll) {
        return base;
    }
    if (!base.HasProperty("_Stencil") || !base.HasProperty("_StencilOp") ||
        !base.HasProperty("_StencilComp") || !base.HasProperty("_ColorMask")) {
        Log::Warning("Material " + base.Name() + " cannot be used for masking: its shader has no stencil");
        return base;
    }
    auto& cache = Cache();
    int o = static_cast<int>(op), c = static_cast<int>(compare);
    for (Entry& e : cache) {
        // The base and all six settings must match, since each of them is part of what the variant
        // was built with.
        if (e.base == &base && e.stencilId == stencilId && e.op == o && e.compare == c &&
            e.colorMask == colorWriteMask && e.readMask == readMask && e.writeMask == writeMask) {
            ++e.count;
            return *e.variant;
        }
    }
    auto variant = std::make_shared<Material>(base);
    variant->SetName("Stencil Id:" + std::to_string(stencilId) + ", Op:" + std::to_string(o) +
                     ", Comp:" + std::to_string(c) + ", WriteMask:" + std::to_string(writeMask) +
                     ", ReadMask:" + std::to_string(readMask) +
                     ", ColorMask:" + std::to_string(colorWriteMask) + " (" + base.Name() + ")");
    variant->SetInt("_Stencil", stencilId);
    variant->SetInt("_StencilOp", o);
    variant->SetInt("_StencilComp", c);
    variant->SetInt("_StencilReadMask", readMask);
    variant->SetInt("_StencilWriteMask", writeMask);
    variant->SetInt("_ColorMask", colorWriteMask);
    // The variant lives behind a shared pointer, so references returned earlier stay valid when
    // the vector grows and moves its entries.
    cache.push_back({Ref<Material>(&base), variant, stencilId, o, c, colorWriteMask, readMask, writeMask, 1});
    return *variant;
}

void StencilMaterial::Remove(Material* material) {
    auto& cache = Cache();
    auto it = std::ranges::find_if(cache, [&](const Entry& e) { return e.variant.get() == material; });
    // The end test must come first, as it keeps an unknown pointer from being dereferenced. Two
    // Adds and two Removes take the count 1, 2, 1, 0, and the erase then drops the cache's hold on
    // the variant.
    if (it != cache.end() && --it->count == 0) {
        cache.erase(it);
    }
}

// Drops the entries whatever their counts, so a reference obtained from Add must not be used
// afterwards unless something else keeps the variant alive.
void StencilMaterial::ClearAll() {
    Cache().clear();
}

int StencilMaterial::UseCount(const Material& material) {
    auto& cache = Cache();
    auto it = std::ranges::find_if(cache, [&](const Entry& e) { return e.variant.get() == &material; });
    return it != cache.end() ? it->count : 0;
}

int StencilMaterial::CacheSize() {
    return static_cast<int>(Cache().size());
}

} // namespace Engine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Engine::StencilMaterial", [] { Engine::StencilMaterial::ClearAll(); });

} // namespace
