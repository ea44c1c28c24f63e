#include "engine/anim/AnimFieldRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

bool HasField(const R::Type& t, std::string_view name) {
    return std::ranges::any_of(t.fields, [&](const R::Field& f) { return f.name == name; });
}

nlohmann::json StoreBounds(const Bounds& b) {
    return {{"center", {b.center.x, b.center.y, b.center.z}}, {"size", {b.size.x, b.size.y, b.size.z}}};
}

Bounds ReadBounds(const nlohmann::json& v) {
    const auto c = v.at("center").get<std::array<float, 3>>();
    const auto s = v.at("size").get<std::array<float, 3>>();
    return {{c[0], c[1], c[2]}, {s[0], s[1], s[2]}};
}

void AddSkinning(R::Type& t) {
    using S = SkinnedMeshRenderer;
    R::AddReference(t, "sharedMesh", &S::sharedMesh);
    R::AddReference(t, "rootBone", &S::rootBone);
    t.fields.push_back({"bones",
                        [](const Component& c, const ObjectReferenceMap& refs) {
                            nlohmann::json list = nlohmann::json::array();
                            for (const auto& b : static_cast<const S&>(c).bones) {
                                list.push_back(refs.Store(b.Get()));
                            }
                            return list;
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                            auto& bones = static_cast<S&>(c).bones;
                            bones.clear();
                            for (const auto& stored : v) {
                                bones.emplace_back(dynamic_cast<Transform*>(refs.Resolve(stored)));
                            }
                        }});
    t.fields.push_back({"localBounds",
                        [](const Component& c, const ObjectReferenceMap&) {
                            return StoreBounds(static_cast<const S&>(c).localBounds);
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            static_cast<S&>(c).localBounds = ReadBounds(v);
                        }});
}

} // namespace

void AnimFieldRegistration::Register() {
    RenderFieldRegistration::Register();
    if (auto* skinned = R::Find("SkinnedMeshRenderer"); skinned != nullptr && !HasField(*skinned, "bones")) {
        AddSkinning(*skinned);
    }
    auto& filter = R::RegisterType<MeshFilter>("MeshFilter");
    if (filter.fields.empty()) {
        R::AddReference(filter, "sharedMesh", &MeshFilter::sharedMesh);
    }
    auto& animator = R::RegisterType<Animator>("Animator");
    if (animator.fields.empty()) {
        R::AddAccessors(animator, "enabled", &Animator::IsEnabled, &Animator::SetEnabled);
        R::AddReferenceAccessors(animator, "controller", &Animator::GetRuntimeAnimatorController,
                                 &Animator::SetRuntimeAnimatorController);
        R::AddReferenceAccessors(animator, "avatar", &Animator::GetAvatar, &Animator::SetAvatar);
        R::AddField(animator, "cullingMode", &Animator::cullingMode);
        R::AddField(animator, "updateMode", &Animator::updateMode);
        R::AddAccessors(animator, "speed", &Animator::Speed, &Animator::SetSpeed);
        R::AddField(animator, "keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    }
}

} // namespace Engine
