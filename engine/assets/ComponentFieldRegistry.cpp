/*
 * Turns object references into JSON and back, and holds the table of registered component types
 * together with the stored form of their curves. A target inside the tree is stored as its index,
 * and anything else goes into the `external` list under its place there. Resolving reads `built`
 * and that same list, so the rebuilt objects must be numbered as `sourceIndex` was, and the
 * external entries must still be in the map used.
 */
#include "engine/assets/ComponentFieldRegistry.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace Engine {

namespace {

// The asset stored under `path` in a loaded bundle, or the sub-asset of that name stored with it.
Object* ResolveAsset(const std::string& path, const std::string& subAsset) {
    // Both sides are lowered, so case does not matter in the comparison.
    const std::string wanted = AssetPath::Lower(path);
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        for (const std::string& name : bundle->GetAllAssetNames()) {
            if (AssetPath::Lower(name) != wanted) {
                continue;
            }
            // The main asset is loaded even when a sub-asset is wanted, so that the loop below can
            // pass over it if it bears the same name.
            Asset* main = bundle->LoadAsset(name);
            if (subAsset.empty() && main != nullptr) {
                return main;
            }
            for (Asset* asset : bundle->LoadAssetWithSubAssets(name)) {
                if (!subAsset.empty() && asset != main && asset->Name() == subAsset) {
                    return asset;
                }
            }
            // The first bundle that lists the path decides: if it lacks the asset, later bundles
            // are not tried.
            Log::Warning("template reference: " + path + " has no " +
                         (subAsset.empty() ? std::string("asset") : "sub-asset " + subAsset));
            return nullptr;
        }
    }
    Log::Warning("template reference: no loaded bundle holds " + path);
    return nullptr;
}

} // namespace

nlohmann::json ObjectReferenceMap::Store(const Object* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    // The tree indexes game objects only, so a component is stored as its object's index plus its
    // type name, for example {"object": 3, "component": "Light"}.
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* go =
        component != nullptr ? &component->GetGameObject() : dynamic_cast<const GameObject*>(target);
    if (go != nullptr) {
        if (auto it = sourceIndex.find(go); it != sourceIndex.end()) {
            nlohmann::json stored{{"object", it->second}};
            if (component != nullptr) {
                stored["component"] = component->TypeName();
            }
            return stored;
        }
    }
    // Assets and objects outside the tree end up here. Each call appends, so a target stored twice
    // gets two entries, and the index written is that of the newest.
    external.emplace_back(const_cast<Object*>(target));
    return nlohmann::json{{"external", external.size() - 1}};
}

Object* ObjectReferenceMap::Resolve(const nlohmann::json& stored) const {
    if (!stored.is_object()) {
        return nullptr;
    }
    if (auto asset = stored.find("asset"); asset != stored.end() && asset->is_string()) {
        return ResolveAsset(asset->get<std::string>(), stored.value("subAsset", std::string()));
    }
    // Only an unsigned number is accepted, so a negative index is turned down before the
    // conversion to size_t.
    if (auto ext = stored.find("external"); ext != stored.end() && ext->is_number_unsigned()) {
        const auto index = ext->get<size_t>();
        return index < external.size() ? external[index].Get() : nullptr;
    }
    auto obj = stored.find("object");
    if (obj == stored.end() || !obj->is_number_integer()) {
        return nullptr;
    }
    const auto index = obj->get<long long>();
    // Indices from `sourceIndex` are signed, hence the check at both ends.
    if (index < 0 || index >= static_cast<long long>(built.size())) {
        return nullptr;
    }
    GameObject* go = built[static_cast<size_t>(index)];
    auto comp = stored.find("component");
    if (comp == stored.end() || !comp->is_string()) {
        return go;
    }
    return go->GetComponentByName(comp->get<std::string>());
}

// The pointer stays valid while more types are registered, since std::map does not move its
// entries.
ComponentFieldRegistry::Type* ComponentFieldRegistry::Find(std::string_view type) {
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<const ComponentFieldRegistry::Type*> ComponentFieldRegistry::AllTypes() {
    std::vector<const Type*> all;
    for (const auto& [name, type] : Types()) {
        all.push_back(&type);
    }
    return all;
}

std::map<std::string, ComponentFieldRegistry::Type, std::less<>>& ComponentFieldRegistry::Types() {
    // Built on first use, so types can register during static initialisation whatever the order of
    // the source files.
    static std::map<std::string, Type, std::less<>> types;
    return types;
}

nlohmann::json ComponentFieldRegistry::StoredCurve(const std::optional<ClipCurve>& curve) {
    if (!curve) {
        return nullptr;
    }
    nlohmann::json stored = curve->ToJson();
    // The field being stored already says what the curve drives, so these two are dropped;
    // LoadedCurve puts the property back.
    stored.erase("path");
    stored.erase("property");
    return stored;
}

std::optional<ClipCurve> ComponentFieldRegistry::LoadedCurve(const nlohmann::json& stored,
                                                             const std::string& where) {
    if (stored.is_null()) {
        return std::nullopt;
    }
    nlohmann::json keys = stored;
    // Anything but an object goes on unchanged; Parse refuses it, and it ends as a warning and no
    // curve.
    if (keys.is_object()) {
        keys["property"] = where;
    }
    try {
        // "<type>.<field>" as the property makes it a one-value curve.
        return ClipCurve::Parse(keys, where);
    } catch (const std::runtime_error& e) {
        Log::Warning(e.what());
        return std::nullopt;
    }
}

} // namespace Engine
