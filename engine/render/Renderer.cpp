#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

void Renderer::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    RefreshActivation();
}

Material* Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* value) {
    if (sharedMaterials.empty()) {
        sharedMaterials.emplace_back(value);
    } else {
        sharedMaterials.front() = value;
    }
}

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (Ref<Material>& slot : sharedMaterials) {
        Material* shared = slot.Get();
        if (shared != nullptr && !IsOwnCopy(shared)) {
            auto copy = std::make_shared<Material>(*shared);
            copy->SetName(shared->Name() + " (Instance)");
            slot = copy;
            shared = copy.get();
            ownCopies.push_back(std::move(copy));
        }
        out.push_back(shared);
    }
    return out;
}

Material* Renderer::GetMaterial() {
    const std::vector<Material*> all = Materials();
    return all.empty() ? nullptr : all.front();
}

bool Renderer::IsOwnCopy(const Material* m) const {
    return std::ranges::any_of(ownCopies, [m](const auto& copy) { return copy.get() == m; });
}

} // namespace Engine
