#pragma once

#include "engine/core/Object.h"

#include <string_view>

namespace Engine {

class GameObject;
class Transform;

// A part of a game object. Life-cycle calls arrive in the usual order: Awake on creation (when the object
// is active), OnEnable, Start before the first Update, Update, LateUpdate, OnPostRender, OnDisable,
// OnDestroy; OnApplicationPause and OnApplicationQuit go to every awake component.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    // Name of the concrete type, used by lookups by type name.
    virtual std::string_view TypeName() const = 0;

    // Enabled flag; only behaviours can be switched off.
    virtual bool IsEnabled() const { return true; }
    bool IsActiveAndEnabled() const;
    // A component is named after its object.
    const std::string& Name() const override;
    void SetName(std::string_view value) override;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    void DestroyNow() override;

    // Brings the enabled state in line with the owner's activity, calling Awake/OnEnable/OnDisable.
    void RefreshActivation();

private:
    friend class GameObject;
    friend class ComponentCalls;

    GameObject* owner = nullptr; // the owner outlives its components
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;
};

} // namespace Engine
