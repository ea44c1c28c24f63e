#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class HideFlags : unsigned {
    None = 0,
    DontSaveInEditor = 1u << 2,
    DontUnloadUnusedAsset = 1u << 5,
    DontSave = (1u << 1) | (1u << 2) | (1u << 4),
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Base of every engine object. Objects are shared-owned by their owner (scene, parent, game object) and
// reached elsewhere through Ref<T>, which reads as null once the object is destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId; }
    virtual const std::string& Name() const { return name; }
    virtual void SetName(std::string_view value) { name = value; }
    HideFlags GetHideFlags() const { return hideFlags; }
    void SetHideFlags(HideFlags flags) { hideFlags = flags; }

    // True once the object has been destroyed; destroyed objects count as absent everywhere.
    bool WasDestroyed() const { return destroyed; }

    // Destroys the object at the end of the frame, or after `delay` seconds of scaled time.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys the object now.
    static void DestroyImmediate(Object* obj);

protected:
    friend class ObjectLifetime;
    friend class GameObject;
    // Runs the object's own destruction; called once.
    virtual void DestroyNow() { destroyed = true; }
    void MarkDestroyed() { destroyed = true; }

private:
    int instanceId;
    std::string name;
    HideFlags hideFlags = HideFlags::None;
    bool destroyed = false;
};

} // namespace Engine
