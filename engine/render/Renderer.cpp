/*
 * Holds the list of renderers and the material, bounds and visibility logic they share. A renderer
 * enters the list on its first enable and stays until it is destroyed, and All filters by active
 * object on each call. Material access has two routes: the shared one returns the slots as they
 * are, while Materials first swaps shared entries for private copies.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {

std::vector<Ref<Renderer>> renderers;

} // namespace

std::vector<Renderer*> Renderer::All() {
    // Entries of destroyed renderers are removed here, before the loop follows the references.
    std::erase_if(renderers, [](const Ref<Renderer>& r) { return !r; });
    std::vector<Renderer*> out;
    for (const auto& r : renderers) {
        if (r->GetGameObject().ActiveInHierarchy()) {
            out.push_back(r.Get());
        }
    }
    return out;
}

void Renderer::OnEnable() {
    if (!listed) {
        listed = true;
        renderers.emplace_back(this);
    }
}

void Renderer::SetMaterials(const std::vector<Material*>& value) {
    sharedMaterials.assign(value.begin(), value.end());
}

Bounds Renderer::WorldBounds() const {
    const Transform& t = GetTransform();
    const Matrix4x4 m = Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
    const Vector3 lo = localBounds.Min();
    const Vector3 hi = localBounds.Max();
    // Starts from the first transformed corner, so the world origin does not get into the box.
    Bounds out{m.MultiplyPoint3x4(lo), {}};
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. All eight are
        // needed because a rotation can make any of them the outermost.
        out.Encapsulate(
            m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return out;
}

bool Renderer::IsVisible() const {
    // The first test matters in frame 0, where the initial -1 would otherwise pass as the previous
    // frame.
    return renderedFrame >= 0 && renderedFrame >= Time::FrameCount() - 1;
}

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
        // Two slots with the same shared material get a copy each. An empty slot yields null, so
        // the result keeps the slot numbering.
        if (shared != nullptr && !IsOwnCopy(shared)) {
            auto copy = std::make_shared<Material>(*shared);
            copy->SetName(shared->Name() + " (Instance)");
            slot = copy;
            shared = copy.get();
            // Copies stay listed after their slot is reassigned, so putting one back does not copy
            // it again.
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
