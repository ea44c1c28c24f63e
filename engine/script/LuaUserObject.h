#pragma once

#include "engine/core/Object.h"
#include "engine/script/LuaClassInfo.h"

#include <cstdint>
#include <memory>

namespace Engine {

// What every userdata payload of this run time starts with: its class and a seal, the payload's address
// mixed with a secret of the process. A script can give any userdata a class table as metatable
// (debug.setmetatable); only a payload whose seal matches was made here, so nothing else is read as one.
struct LuaPayload {
    const LuaClassInfo* cls = nullptr;
    uintptr_t seal = 0;

    static uintptr_t SealOf(const void* payload) { return reinterpret_cast<uintptr_t>(payload) ^ secret; }
    void Seal() { seal = SealOf(this); }
    bool Sealed() const { return seal == SealOf(this); }

private:
    static const uintptr_t secret;
};

// The payload of an object's userdata. An engine object is held by a weak handle and reads as absent
// once destroyed; a plain object is kept alive by the userdata until the collector frees it.
struct LuaUserObject : LuaPayload {
    void* ptr = nullptr; // points to an object of class `cls`
    std::shared_ptr<void> owner;
    std::weak_ptr<Object> engine;
    Object* object = nullptr; // the engine object, read only while `engine` has not expired

    // The object as `cls`, or null when it is an engine object that is gone. Objects are destroyed on the
    // thread that runs the scripts, so an unexpired handle needs no lock to be read here.
    void* Live() const {
        if (cls->kind != LuaClassInfo::Kind::EngineObject) {
            return ptr;
        }
        return !engine.expired() && !object->WasDestroyed() ? ptr : nullptr;
    }
};

// The payload of an enumeration value's userdata.
struct LuaEnumValue : LuaPayload {
    int value = 0;
};

} // namespace Engine
