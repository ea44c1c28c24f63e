#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

class PointerEventData;

// Delivery of an event to the handlers of one kind on an object, or on the nearest object up the
// hierarchy that has one.
class ExecuteEvents {
public:
    template <class Handler> using Method = void (Handler::*)(PointerEventData&);

    // Calls every enabled handler on `go`; true when there was one.
    template <class Handler>
    static bool Execute(GameObject* go, PointerEventData& data, Method<Handler> method) {
        if (go == nullptr) {
            return false;
        }
        Ref<GameObject> keep(go);
        bool handled = false;
        for (Handler* h : Handlers<Handler>(*go)) {
            (h->*method)(data);
            handled = true;
            if (!keep) {
                break;
            }
        }
        return handled;
    }

    // The object itself or its nearest ancestor with an enabled handler, or null.
    template <class Handler> static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go != nullptr ? &go->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
            if (!Handlers<Handler>(t->GetGameObject()).empty()) {
                return &t->GetGameObject();
            }
        }
        return nullptr;
    }

    // Executes on the nearest object up from `go` that handles the event; returns it, or null.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, Method<Handler> method) {
        GameObject* target = GetEventHandler<Handler>(go);
        Execute<Handler>(target, data, method);
        return target;
    }

    template <class Handler> static bool CanHandle(const GameObject& go) {
        return !Handlers<Handler>(go).empty();
    }

private:
    template <class Handler> static std::vector<Handler*> Handlers(const GameObject& go) {
        std::vector<Handler*> out;
        for (Handler* h : go.GetComponents<Handler>()) {
            if (auto* c = dynamic_cast<Component*>(h); c == nullptr || c->IsActiveAndEnabled()) {
                out.push_back(h);
            }
        }
        return out;
    }
};

} // namespace Engine
