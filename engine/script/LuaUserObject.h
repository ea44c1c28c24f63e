#pragma once

#include "engine/core/Object.h"
#include "engine/script/LuaClassInfo.h"

#include <memory>

namespace Engine {

// The payload of an object's userdata. An engine object is held by a weak handle and reads as absent
// once destroyed; a plain object is kept alive by the userdata until the collector frees it.
struct LuaUserObject {
    const LuaClassInfo* cls = nullptr;
    void* ptr = nullptr; // points to an object of class `cls`
    std::shared_ptr<void> owner;
    std::weak_ptr<Object> engine;

    // The object as `cls`, or null when it is an engine object that is gone.
    void* Live() const {
        if (cls->kind != LuaClassInfo::Kind::EngineObject) {
            return ptr;
        }
        auto obj = engine.lock();
        return obj && !obj->WasDestroyed() ? ptr : nullptr;
    }
};

// The payload of an enumeration value's userdata.
struct LuaEnumValue {
    const LuaClassInfo* cls = nullptr;
    int value = 0;
};

} // namespace Engine
