#include "engine/physics/PhysicsFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

template <class C> void AddVector3(R::Type& t, std::string_view field, Vector3 C::*member) {
    t.fields.push_back(
        {std::string(field),
         [member](const Component& c, const ObjectReferenceMap&) {
             const Vector3& v = static_cast<const C&>(c).*member;
             return nlohmann::json{v.x, v.y, v.z};
         },
         [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
             static_cast<C&>(c).*member = {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
         }});
}

// The type's fields, added on its first registration only.
template <class C, class F> void RegisterOnce(std::string_view name, F fields) {
    auto& t = R::RegisterType<C>(name);
    if (t.fields.empty()) {
        R::AddAccessors(t, "enabled", &C::IsEnabled, &C::SetEnabled);
        R::AddField(t, "isTrigger", &C::isTrigger);
        AddVector3(t, "center", &C::center);
        fields(t);
    }
}

} // namespace

void PhysicsFieldRegistration::Register() {
    RegisterOnce<BoxCollider>("BoxCollider", [](R::Type& t) { AddVector3(t, "size", &BoxCollider::size); });
    RegisterOnce<SphereCollider>("SphereCollider",
                                 [](R::Type& t) { R::AddField(t, "radius", &SphereCollider::radius); });
    RegisterOnce<CapsuleCollider>("CapsuleCollider", [](R::Type& t) {
        R::AddField(t, "radius", &CapsuleCollider::radius);
        R::AddField(t, "height", &CapsuleCollider::height);
        R::AddField(t, "direction", &CapsuleCollider::direction);
    });

    auto& body = R::RegisterType<Rigidbody>("Rigidbody");
    if (body.fields.empty()) {
        R::AddField(body, "isKinematic", &Rigidbody::isKinematic);
        R::AddField(body, "useGravity", &Rigidbody::useGravity);
        R::AddField(body, "mass", &Rigidbody::mass);
    }
}

} // namespace Engine
