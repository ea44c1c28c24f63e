/*
 * Numbers objects from 1 in construction order and passes destruction requests to ObjectLifetime,
 * either timed or immediate.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() = default;

void Object::Destroy(Object* obj, float delay) {
    if (obj == nullptr || obj->destroyed) {
        return;
    }
    // A negative delay counts as zero, so the due time is never before now.
    ObjectLifetime::Schedule(*obj, Time::TimeExact() + (delay > 0 ? delay : 0));
}

void Object::DestroyImmediate(Object* obj) {
    if (obj != nullptr) {
        ObjectLifetime::DestroyNow(*obj);
    }
}

} // namespace Engine
