/*
 * Fills the component field registry with a getter and a setter for each stored field of the
 * colliders and the rigid body. Collider shape fields go through the component's own accessors, so
 * a value loaded from a template passes through the same setters that code calls, while isTrigger
 * and the rigid body's fields are bound as data members. A type's fields are added only while its
 * list is empty, which is what makes a repeated Register harmless.
 */
#include "engine/physics/PhysicsFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Vector3Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

// Braces around three plain numbers make a JSON array, so the vector (1, 2, 3) is stored as [1, 2,
// 3].
nlohmann::json StoreVector3(Vector3 v) {
    return nlohmann::json{v.x, v.y, v.z};
}

// The lambdas capture the member pointers by value, since they are kept in the registry after this
// call returns. The static_cast to C is unchecked, so the field must only be used on components of
// the type it was registered for.
template <class C>
void AddVector3(R::Type& t, std::string_view field, Vector3 (C::*get)() const, void (C::*set)(Vector3)) {
    t.fields.push_back({std::string(field),
                        [get](const Component& c, const ObjectReferenceMap&) {
                            return StoreVector3((static_cast<const C&>(c).*get)());
                        },
                        [set](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            (static_cast<C&>(c).*set)(Vector3Json::Require(v));
                        }});
}

// The type's fields, added on its first registration only.
template <class C, class F> void RegisterOnce(std::string_view name, F fields) {
    auto& t = R::RegisterType<C>(name);
    // A list that already holds fields marks an earlier registration. Without this test a second
    // call would append each field again.
    if (t.fields.empty()) {
        R::AddAccessors(t, "enabled", &C::IsEnabled, &C::SetEnabled);
        R::AddField(t, "isTrigger", &C::isTrigger);
        fields(t);
    }
}

// A mesh as "vertices" ([[x, y, z], ...]) and "triangles" (three indices each).
void AddMesh(R::Type& t) {
    // SetMesh takes both halves of the mesh at once, but they are stored as two fields. Each
    // setter therefore passes the mesh's current other half along with the new one, and when both
    // are loaded the first call pairs new data with old.
    t.fields.push_back({"vertices",
                        [](const Component& c, const ObjectReferenceMap&) {
                            nlohmann::json out = nlohmann::json::array();
                            for (Vector3 v : static_cast<const MeshCollider&>(c).Vertices()) {
                                out.push_back(StoreVector3(v));
                            }
                            return out;
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            auto& mesh = static_cast<MeshCollider&>(c);
                            // The list is built in full before SetMesh is called, so an exception
                            // on a bad entry leaves the mesh as it was.
                            std::vector<Vector3> vertices;
                            for (const auto& p : v) {
                                vertices.push_back(Vector3Json::Require(p));
                            }
                            mesh.SetMesh(std::move(vertices), mesh.Triangles());
                        }});
    // Indices are stored as one flat list, so two triangles sharing an edge read [0, 1, 2, 0, 2,
    // 3].
    t.fields.push_back({"triangles",
                        [](const Component& c, const ObjectReferenceMap&) {
                            return nlohmann::json(static_cast<const MeshCollider&>(c).Triangles());
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            auto& mesh = static_cast<MeshCollider&>(c);
                            mesh.SetMesh(mesh.Vertices(), v.get<std::vector<int>>());
                        }});
}

} // namespace

void PhysicsFieldRegistration::Register() {
    RegisterOnce<BoxCollider>("BoxCollider", [](R::Type& t) {
        AddVector3(t, "center", &BoxCollider::Center, &BoxCollider::SetCenter);
        AddVector3(t, "size", &BoxCollider::Size, &BoxCollider::SetSize);
    });
    RegisterOnce<SphereCollider>("SphereCollider", [](R::Type& t) {
        AddVector3(t, "center", &SphereCollider::Center, &SphereCollider::SetCenter);
        R::AddAccessors(t, "radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    });
    RegisterOnce<CapsuleCollider>("CapsuleCollider", [](R::Type& t) {
        AddVector3(t, "center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter);
        R::AddAccessors(t, "radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
        R::AddAccessors(t, "height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
        R::AddAccessors(t, "direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
    });
    RegisterOnce<MeshCollider>("MeshCollider", AddMesh);

    // The rigid body does not use RegisterOnce, which would also bind isTrigger, so it repeats the
    // empty-list test itself.
    auto& body = R::RegisterType<Rigidbody>("Rigidbody");
    if (body.fields.empty()) {
        R::AddField(body, "isKinematic", &Rigidbody::isKinematic);
        R::AddField(body, "useGravity", &Rigidbody::useGravity);
        R::AddField(body, "mass", &Rigidbody::mass);
    }
}

} // namespace Engine
