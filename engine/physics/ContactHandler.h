#pragma once

namespace Engine {

class Collider;
struct Collision;

// Implemented by components that want the contacts of their object's colliders. The physics step calls
// these on the components of both objects of a contact (and of the rigid body's object when that is
// another one) while the object is active, enabled or not, with the other side's collider.
class ContactHandler {
public:
    virtual ~ContactHandler() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace Engine
