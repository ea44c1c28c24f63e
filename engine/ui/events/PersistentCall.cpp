/*
 * Applies a stored listener to its target according to the target's run-time kind: a game object
 * accepts only SetActive, a component accepts the name of a registered field, and other
 * combinations end in a warning.
 */
#include "engine/ui/events/PersistentCall.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

void PersistentCall::Invoke(const nlohmann::json& eventValue) const {
    Object* obj = target.Get();
    if (obj == nullptr) {
        return;
    }
    // A stored argument wins over the event's own value.
    const nlohmann::json& value = argument.is_null() ? eventValue : argument;
    try {
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            if (method == "SetActive") {
                go->SetActive(value.get<bool>());
                return;
            }
        } else if (auto* c = dynamic_cast<Component*>(obj)) {
            if (const auto* type = ComponentFieldRegistry::Find(c->TypeName())) {
                auto field = std::ranges::find(type->fields, method, &ComponentFieldRegistry::Field::name);
                if (field != type->fields.end()) {
                    // A value of the wrong JSON type, such as text for a number, can throw here;
                    // the catch below turns JSON errors into a warning, so they don't reach the
                    // caller.
                    field->write(*c, value, ObjectReferenceMap{});
                    return;
                }
            }
        }
        Log::Warning("stored listener: " + obj->Name() + " has no method " + method);
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("stored listener " + obj->Name() + "." + method + ": " + e.what());
    }
}

} // namespace Engine
