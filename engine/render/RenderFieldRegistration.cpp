/*
 * Describes the renderer kinds, the mesh filter, the flare layer and the camera to
 * ComponentFieldRegistry as lists of named fields that can be stored as JSON and read back.
 * RegisterRenderer gives a renderer kind the shared fields; the line, trail and skinned renderers
 * then get their own on top. Object references pass through the ObjectReferenceMap in both
 * directions. The guard against a second run is the content of the registry itself: a type that
 * has its fields already is left alone.
 */
#include "engine/render/RenderFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemFields.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderStateFields.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

// The material slots as a list of references.
void AddMaterials(R::Type& t) {
    // The casts to Renderer are unchecked, so this may only be given types that derive from it.
    t.fields.push_back({"sharedMaterials",
                        [](const Component& c, const ObjectReferenceMap& refs) {
                            nlohmann::json slots = nlohmann::json::array();
                            for (const auto& m : static_cast<const Renderer&>(c).SharedMaterials()) {
                                // An empty slot gets an entry too: the slot number picks the
                                // sub-mesh, so the list must keep its length and order.
                                slots.push_back(refs.Store(m.Get()));
                            }
                            return slots;
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                            std::vector<Ref<Material>> slots;
                            for (const auto& stored : v) {
                                // A reference that resolves to nothing or to another kind of
                                // object becomes a null slot. From [a, missing, b], b thus stays
                                // in slot 2 and does not move to 1.
                                slots.emplace_back(dynamic_cast<Material*>(refs.Resolve(stored)));
                            }
                            static_cast<Renderer&>(c).SetSharedMaterials(std::move(slots));
                        }});
}

// The type with the fields of every renderer kind; null when it was registered before.
template <class C> R::Type* RegisterRenderer(std::string_view name) {
    auto& t = R::RegisterType<C>(name);
    // Fields added to the type before this call would make it look finished, and it would then
    // miss the shared ones below.
    if (!t.fields.empty()) {
        return nullptr;
    }
    R::AddAccessors(t, "enabled", &C::IsEnabled, &C::SetEnabled);
    AddMaterials(t);
    R::AddField(t, "receiveShadows", &C::receiveShadows);
    R::AddField(t, "shadowCastingMode", &C::shadowCastingMode);
    RenderStateFields::AddRendererState(t);
    return &t;
}

bool HasField(const R::Type& t, std::string_view name) {
    return std::ranges::any_of(t.fields, [&](const R::Field& f) { return f.name == name; });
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
                            // The list is refilled in place, so without this the stored bones
                            // would be appended to those the component already has.
                            bones.clear();
                            for (const auto& stored : v) {
                                // As with materials, a bone that is not found stays in the list as
                                // null, which keeps the index of the bones after it.
                                bones.emplace_back(dynamic_cast<Transform*>(refs.Resolve(stored)));
                            }
                        }});
    t.fields.push_back({"localBounds",
                        [](const Component& c, const ObjectReferenceMap&) {
                            return RenderStateFields::StoreBounds(static_cast<const S&>(c).localBounds);
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            static_cast<S&>(c).localBounds = RenderStateFields::ReadBounds(v);
                        }});
}

} // namespace

void RenderFieldRegistration::Register() {
    RegisterRenderer<MeshRenderer>("MeshRenderer");
    RegisterRenderer<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterRenderer<ParticleSystemRenderer>("ParticleSystemRenderer");
    // Null on a repeated call, which also keeps the line's own fields from being added twice.
    if (auto* line = RegisterRenderer<LineRenderer>("LineRenderer")) {
        RenderStateFields::AddLineFields(*line);
    }
    if (auto* trail = RegisterRenderer<TrailRenderer>("TrailRenderer")) {
        RenderStateFields::AddTrailFields(*trail);
    }
    RenderStateFields::RegisterSceneState();

    ParticleSystemFields::Register();
    // Testing for an empty list would not work here, as RegisterRenderer has filled it by now; the
    // field "bones" tells whether the skinning fields are in.
    if (auto* skinned = R::Find("SkinnedMeshRenderer"); skinned != nullptr && !HasField(*skinned, "bones")) {
        AddSkinning(*skinned);
    }
    auto& filter = R::RegisterType<MeshFilter>("MeshFilter");
    if (filter.fields.empty()) {
        R::AddReference(filter, "sharedMesh", &MeshFilter::sharedMesh);
    }
    auto& flare = R::RegisterType<FlareLayer>("FlareLayer");
    // Each type has its own check, so one that is filled already does not hold back the next.
    if (flare.fields.empty()) {
        R::AddAccessors(flare, "enabled", &FlareLayer::IsEnabled, &FlareLayer::SetEnabled);
    }
    auto& camera = R::RegisterType<Camera>("Camera");
    if (camera.fields.empty()) {
        R::AddField(camera, "fieldOfView", &Camera::fieldOfView);
        R::AddField(camera, "nearClipPlane", &Camera::nearClipPlane);
        R::AddField(camera, "farClipPlane", &Camera::farClipPlane);
        R::AddField(camera, "cullingMask", &Camera::cullingMask);
        R::AddField(camera, "orthographic", &Camera::orthographic);
        R::AddField(camera, "orthographicSize", &Camera::orthographicSize);
        R::AddField(camera, "depth", &Camera::depth);
    }
}

} // namespace Engine
