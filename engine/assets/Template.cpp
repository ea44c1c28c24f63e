/*
 * Turns a live object tree into JSON and builds object trees from such JSON. Storing numbers the
 * objects first, then writes nodes recursively. Building makes four passes over the same JSON:
 * objects, components, fields, activation. The passes share the list of built objects and step
 * through it with a running index, so each must visit nodes in the same order: parent first, then
 * children in array order.
 */
#include "engine/assets/Template.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Vector3Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <map>
#include <string>

namespace Engine {

namespace {

// Numbers the tree parent first: a root with children A and B, where A has a child C, gives root
// 0, A 1, C 2, B 3. BuildObjects appends in the same order, so a source object's number is also
// its copy's position in refs.built.
void Index(const GameObject& go, ObjectReferenceMap& refs) {
    refs.sourceIndex.emplace(&go, static_cast<int>(refs.sourceIndex.size()));
    const Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Index(t.GetChild(i).GetGameObject(), refs);
    }
}

nlohmann::json StoreNode(const GameObject& go, const ObjectReferenceMap& refs) {
    const Transform& t = go.GetTransform();
    const Vector3 p = t.LocalPosition();
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale();
    nlohmann::json node{{"name", go.Name()},
                        {"active", go.ActiveSelf()},
                        {"layer", go.Layer()},
                        {"tag", go.Tag()},
                        {"static", go.isStatic},
                        {"position", {p.x, p.y, p.z}},
                        {"rotation", {q.x, q.y, q.z, q.w}},
                        {"scale", {s.x, s.y, s.z}},
                        {"components", nlohmann::json::array()},
                        {"children", nlohmann::json::array()}};
    for (const auto& c : go.Components()) {
        // The transform is left out because its placement is already in the node's own keys, and
        // every built object comes with one.
        if (c.get() == &t || c->WasDestroyed()) {
            continue;
        }
        const auto* type = ComponentFieldRegistry::Find(c->TypeName());
        // A type without a registered field list cannot be stored, so the component is left out of
        // the node.
        if (type == nullptr) {
            continue;
        }
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : type->fields) {
            fields[f.name] = f.read(*c, refs);
        }
        node["components"].push_back({{"type", type->name}, {"fields", std::move(fields)}});
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        node["children"].push_back(StoreNode(t.GetChild(i).GetGameObject(), refs));
    }
    return node;
}

// First pass: objects and placement; activity is applied after the fields are written.
GameObject& BuildObjects(const nlohmann::json& node, Transform* parent, ObjectReferenceMap& refs) {
    GameObject& go = GameObject::Create(node.value("name", std::string("GameObject")));
    // Kept inactive until Activate, so components are added and filled before the object goes
    // live.
    go.SetActive(false);
    Transform& t = go.GetTransform();
    if (parent != nullptr) {
        // The parent is set before the local placement below, so the stored values are applied
        // relative to it.
        t.SetParent(parent, false);
    }
    if (const auto l = node.find("layer"); l != node.end()) {
        // A fractional layer past int's range would not convert: SetLayer keeps the default for any layer
        // outside 0-31, so such a number does too.
        if (!l->is_number_float()) {
            go.SetLayer(l->get<int>());
        } else if (const double d = l->get<double>(); d >= 0 && d < 32) {
            // The fraction is cut off: 5.7 becomes layer 5.
            go.SetLayer(static_cast<int>(d));
        }
    }
    go.SetTag(node.value("tag", std::string("Untagged")));
    go.isStatic = node.value("static", false);
    t.SetLocalPosition(Vector3Json::Find(node, "position", Vector3::Zero()));
    if (auto r = node.find("rotation"); r != node.end() && r->is_array() && r->size() == 4) {
        t.SetLocalRotation(
            {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()});
    }
    t.SetLocalScale(Vector3Json::Find(node, "scale", Vector3::One()));
    // Must come before the children are built: the later passes expect the parent ahead of its
    // subtree in the list.
    refs.built.push_back(&go);
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            BuildObjects(child, &t, refs);
        }
    }
    return go;
}

// Runs over the whole tree before any field is written, so a field that refers to another object's
// component finds it already there.
void AddComponents(const nlohmann::json& node, size_t& index, const ObjectReferenceMap& refs) {
    GameObject& go = *refs.built[index++];
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            const std::string typeName = c.value("type", std::string());
            const auto* type = ComponentFieldRegistry::Find(typeName);
            if (type == nullptr) {
                Log::Warning("template object '" + go.Name() + "' has an unknown component type '" +
                             typeName + "'");
                // Only this component is skipped; the object, its other components and its
                // children are still built.
                continue;
            }
            type->add(go);
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            AddComponents(child, index, refs);
        }
    }
}

// The `n`-th component of the type on the object (0 is the one a lookup by name finds).
Component* NthComponent(const GameObject& go, const std::string& typeName, int n) {
    if (n == 0) {
        return go.GetComponentByName(typeName);
    }
    for (const auto& c : go.Components()) {
        // The count drops only on a live component of the right type, as the tests before it stop
        // the evaluation otherwise. With n 1, the first match lowers it to 0 and the second is
        // returned.
        if (!c->WasDestroyed() && c->TypeName() == typeName && n-- == 0) {
            return c.get();
        }
    }
    return nullptr;
}

void WriteFields(const nlohmann::json& node, size_t& index, const ObjectReferenceMap& refs) {
    GameObject& go = *refs.built[index++];
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        // Several components of one type take their fields in order.
        std::map<std::string, int, std::less<>> seen;
        for (const auto& c : *comps) {
            const auto* type = ComponentFieldRegistry::Find(c.value("type", std::string()));
            // The counter rises even if the entry turns out to have no fields, so the next entry
            // of that type still meets its own component. It starts at 0 for each object.
            Component* component =
                type != nullptr ? NthComponent(go, type->name, seen[type->name]++) : nullptr;
            auto fields = c.find("fields");
            if (component == nullptr || fields == c.end() || !fields->is_object()) {
                continue;
            }
            for (const auto& f : type->fields) {
                // A field missing from the JSON keeps the value the component was created with.
                if (auto v = fields->find(f.name); v != fields->end()) {
                    try {
                        f.write(*component, *v, refs);
                    } catch (const nlohmann::json::exception& e) {
                        Log::Warning("template field " + type->name + "." + f.name + ": " + e.what());
                    }
                }
            }
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            WriteFields(child, index, refs);
        }
    }
}

// Children first, so that each object wakes with its whole subtree in place.
void Activate(const nlohmann::json& node, size_t& index, const ObjectReferenceMap& refs) {
    // The index is taken before the children are visited, although this object is activated after
    // them, because the list is ordered parent first.
    GameObject& go = *refs.built[index++];
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            Activate(child, index, refs);
        }
    }
    go.SetActive(node.value("active", true));
}

GameObject& Build(const nlohmann::json& tree, Transform* parent, ObjectReferenceMap& refs, bool clone) {
    GameObject& root = BuildObjects(tree, parent, refs);
    if (clone) {
        root.SetName(root.Name() + "(Clone)");
    }
    // Each pass starts again from the root at position 0. Fields need every component present, and
    // activation comes last so nothing goes live half filled.
    size_t index = 0;
    AddComponents(tree, index, refs);
    index = 0;
    WriteFields(tree, index, refs);
    index = 0;
    Activate(tree, index, refs);
    return root;
}

} // namespace

nlohmann::json Template::Store(const GameObject& root) {
    ObjectReferenceMap refs;
    // The whole tree is numbered before any node is stored, since a field may refer to an object
    // that comes later in the walk.
    Index(root, refs);
    return StoreNode(root, refs);
}

GameObject& Template::Instantiate(Transform* parent) const {
    ObjectReferenceMap refs;
    // A tree that is not a JSON object builds a single default object, here named
    // "GameObject(Clone)".
    return Build(tree.is_object() ? tree : nlohmann::json::object(), parent, refs, true);
}

GameObject& Template::Restore() const {
    ObjectReferenceMap refs;
    return Build(tree.is_object() ? tree : nlohmann::json::object(), nullptr, refs, false);
}

GameObject& Template::Instantiate(const GameObject& original, Transform* parent) {
    // One map serves both storing and building, so the numbers given to the originals line up with
    // the copies in refs.built.
    ObjectReferenceMap refs;
    Index(original, refs);
    // The original is fully stored before anything is built, so a copy placed under the original
    // itself does not feed back into the walk.
    const nlohmann::json tree = StoreNode(original, refs);
    return Build(tree, parent, refs, true);
}

} // namespace Engine
