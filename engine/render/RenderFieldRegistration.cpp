#include "engine/render/RenderFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

// The material slots as a list of references.
void AddMaterials(R::Type& t) {
    t.fields.push_back({"sharedMaterials",
                        [](const Component& c, const ObjectReferenceMap& refs) {
                            nlohmann::json slots = nlohmann::json::array();
                            for (const auto& m : static_cast<const Renderer&>(c).SharedMaterials()) {
                                slots.push_back(refs.Store(m.Get()));
                            }
                            return slots;
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                            std::vector<Ref<Material>> slots;
                            for (const auto& stored : v) {
                                slots.emplace_back(dynamic_cast<Material*>(refs.Resolve(stored)));
                            }
                            static_cast<Renderer&>(c).SetSharedMaterials(std::move(slots));
                        }});
}

template <class C> void RegisterRenderer(std::string_view name) {
    auto& t = R::RegisterType<C>(name);
    if (!t.fields.empty()) {
        return;
    }
    R::AddAccessors(t, "enabled", &C::IsEnabled, &C::SetEnabled);
    AddMaterials(t);
    R::AddField(t, "receiveShadows", &C::receiveShadows);
    R::AddField(t, "shadowCastingMode", &C::shadowCastingMode);
}

// A main-module value, stored as a field of the particle system itself.
template <class V> void AddMain(R::Type& t, std::string_view field, V ParticleSystem::MainModule::*member) {
    t.fields.push_back({std::string(field),
                        [member](const Component& c, const ObjectReferenceMap&) {
                            return nlohmann::json(static_cast<const ParticleSystem&>(c).main.*member);
                        },
                        [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            static_cast<ParticleSystem&>(c).main.*member = v.get<V>();
                        }});
}

} // namespace

void RenderFieldRegistration::Register() {
    RegisterRenderer<MeshRenderer>("MeshRenderer");
    RegisterRenderer<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterRenderer<ParticleSystemRenderer>("ParticleSystemRenderer");

    auto& ps = R::RegisterType<ParticleSystem>("ParticleSystem");
    if (ps.fields.empty()) {
        using M = ParticleSystem::MainModule;
        AddMain(ps, "duration", &M::duration);
        AddMain(ps, "loop", &M::loop);
        AddMain(ps, "startDelay", &M::startDelay);
        AddMain(ps, "startLifetime", &M::startLifetime);
        AddMain(ps, "startSpeed", &M::startSpeed);
        AddMain(ps, "startSize", &M::startSize);
        AddMain(ps, "gravityModifier", &M::gravityModifier);
        AddMain(ps, "scalingMode", &M::scalingMode);
    }
}

} // namespace Engine
