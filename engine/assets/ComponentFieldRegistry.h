#pragma once

#include "engine/assets/ClipCurve.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFieldAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

// Maps objects of one tree to indices while it is stored or rebuilt, so that references between objects
// of the tree point into the copy; references outside the tree are kept as they are.
class ObjectReferenceMap {
public:
    // Storing: the reference's JSON form; null for none.
    nlohmann::json Store(const Object* target) const;
    // Rebuilding: the object a stored reference stands for, or null. {"asset": path} names an asset of a
    // loaded bundle by its stored path, {"asset": path, "subAsset": name} a sub-asset stored with it.
    Object* Resolve(const nlohmann::json& stored) const;

    // Depth-first index of each object of the tree, and the object rebuilt at each index.
    std::map<const GameObject*, int> sourceIndex;
    std::vector<GameObject*> built;
    // Targets outside the tree, by the index stored for them.
    mutable std::vector<Ref<Object>> external;
};

// The serialized fields of each component type, registered once per type. A template stores a component
// as its type name and these fields; instantiation adds the component and writes them back. A field of a
// plain value, a reference or accessors is entered as a C++ value too (ComponentFieldAccess), which the
// script binding reads to expose it under the same name.
class ComponentFieldRegistry {
public:
    using Reader = std::function<nlohmann::json(const Component&, const ObjectReferenceMap&)>;
    using Writer = std::function<void(Component&, const nlohmann::json&, const ObjectReferenceMap&)>;
    struct Field {
        std::string name;
        Reader read;
        Writer write;
    };
    struct Type {
        std::string name;
        const std::type_info* cls = nullptr;
        std::function<Component&(GameObject&)> add;
        std::vector<Field> fields;
    };

    // Registers a component type under its TypeName(); registering again keeps the first entry.
    template <class C> static Type& RegisterType(std::string_view name) {
        auto [it, added] = Types().try_emplace(std::string(name));
        if (added) {
            it->second.name = name;
            it->second.cls = &typeid(C);
            it->second.add = [](GameObject& go) -> Component& { return go.AddComponent<C>(); };
        }
        return it->second;
    }
    // A field whose type converts to and from JSON.
    template <class C, class V> static void AddField(Type& type, std::string_view field, V C::*member) {
        type.fields.push_back({std::string(field),
                               [member](const Component& c, const ObjectReferenceMap&) {
                                   return nlohmann::json(static_cast<const C&>(c).*member);
                               },
                               [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                                   static_cast<C&>(c).*member = v.get<V>();
                               }});
        AddAccess<C, V>(
            type, field, [member](const C& c) -> const V& { return c.*member; },
            [member](C& c, V&& v) { c.*member = std::move(v); });
    }
    // A reference to a scene object or a component.
    template <class C, class T>
    static void AddReference(Type& type, std::string_view field, Ref<T> C::*member) {
        type.fields.push_back(
            {std::string(field),
             [member](const Component& c, const ObjectReferenceMap& refs) {
                 return refs.Store((static_cast<const C&>(c).*member).Get());
             },
             [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                 static_cast<C&>(c).*member = dynamic_cast<T*>(refs.Resolve(v));
             }});
        AddAccess<C, T*>(
            type, field, [member](const C& c) { return (c.*member).Get(); },
            [member](C& c, T*&& v) { c.*member = v; });
    }
    // A list of references; empty slots stay empty.
    template <class C, class T>
    static void AddReferenceList(Type& type, std::string_view field, std::vector<Ref<T>> C::*member) {
        type.fields.push_back(
            {std::string(field),
             [member](const Component& c, const ObjectReferenceMap& refs) {
                 nlohmann::json out = nlohmann::json::array();
                 for (const auto& r : static_cast<const C&>(c).*member) {
                     out.push_back(refs.Store(r.Get()));
                 }
                 return out;
             },
             [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                 auto& list = static_cast<C&>(c).*member;
                 list.clear();
                 for (const auto& stored : v) {
                     list.emplace_back(dynamic_cast<T*>(refs.Resolve(stored)));
                 }
             }});
    }

    // A field read through a getter and written through a setter.
    template <class C, class G, class S>
    static void AddAccessors(Type& type, std::string_view field, G (C::*get)() const, void (C::*set)(S)) {
        using Arg = std::remove_cvref_t<S>;
        using V = std::conditional_t<std::is_same_v<Arg, std::string_view>, std::string, Arg>;
        type.fields.push_back({std::string(field),
                               [get](const Component& c, const ObjectReferenceMap&) {
                                   return nlohmann::json((static_cast<const C&>(c).*get)());
                               },
                               [set](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                                   (static_cast<C&>(c).*set)(v.get<V>());
                               }});
        // Entered as a value only where the getter gives what the setter takes.
        if constexpr (std::is_same_v<std::remove_cvref_t<G>, Arg> ||
                      (std::is_same_v<V, std::string> && std::is_convertible_v<G, std::string_view>)) {
            AddAccess<C, V>(
                type, field, [get](const C& c) { return V((c.*get)()); },
                [set](C& c, V&& v) { (c.*set)(std::move(v)); });
        }
    }
    // A reference read through a getter (a pointer or a Ref) and written through a setter.
    template <class C, class G, class T>
    static void AddReferenceAccessors(Type& type, std::string_view field, G (C::*get)() const,
                                      void (C::*set)(T*)) {
        type.fields.push_back({std::string(field),
                               [get](const Component& c, const ObjectReferenceMap& refs) {
                                   const auto value = (static_cast<const C&>(c).*get)();
                                   if constexpr (std::is_pointer_v<G>) {
                                       return refs.Store(value);
                                   } else {
                                       return refs.Store(value.Get());
                                   }
                               },
                               [set](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                                   (static_cast<C&>(c).*set)(dynamic_cast<T*>(refs.Resolve(v)));
                               }});
        AddAccess<C, T*>(
            type, field,
            [get](const C& c) -> T* {
                if constexpr (std::is_pointer_v<G>) {
                    return (c.*get)();
                } else {
                    return (c.*get)().Get();
                }
            },
            [set](C& c, T*&& v) { (c.*set)(v); });
    }

    // A one-value curve stored as {"times": [...], "values": [...]} with an optional "interpolation"; null
    // for none. A damaged curve is left out with a warning.
    template <class C>
    static void AddCurve(Type& type, std::string_view field, std::optional<ClipCurve> C::*member) {
        const std::string where = type.name + "." + std::string(field);
        type.fields.push_back(
            {std::string(field),
             [member](const Component& c, const ObjectReferenceMap&) {
                 return StoredCurve(static_cast<const C&>(c).*member);
             },
             [member, where](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                 static_cast<C&>(c).*member = LoadedCurve(v, where);
             }});
    }

    static Type* Find(std::string_view type);
    // Every registered type, by name.
    static std::vector<const Type*> AllTypes();

private:
    // Enters the field as a C++ value of type V for the type's class; `get` and `set` work on the class
    // C declaring the field (the type's class or one of its bases).
    template <class C, class V, class Get, class Set>
    static void AddAccess(const Type& type, std::string_view field, Get get, Set set) {
        ComponentFieldAccess access;
        access.value = &typeid(V);
        access.owns = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        access.get = [get](const Component& c, void* out) {
            *static_cast<V*>(out) = get(static_cast<const C&>(c));
        };
        access.set = [set](Component& c, void* in) {
            set(static_cast<C&>(c), std::move(*static_cast<V*>(in)));
        };
        // Under the declaring class too, so that a base class's binding finds the fields it declares.
        if (typeid(C) != *type.cls) {
            ComponentFieldAccess::Add(typeid(C), field, access);
        }
        ComponentFieldAccess::Add(*type.cls, field, std::move(access));
    }

    static nlohmann::json StoredCurve(const std::optional<ClipCurve>& curve);
    static std::optional<ClipCurve> LoadedCurve(const nlohmann::json& stored, const std::string& where);
    static std::map<std::string, Type, std::less<>>& Types();
};

} // namespace Engine
