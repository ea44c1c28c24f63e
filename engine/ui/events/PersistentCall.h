#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

// A listener stored with a widget's event in a template: a target object of the tree, a method name and
// an optional fixed argument. Callable methods: "SetActive" on a scene object, and on a component each
// field its type stores in templates (the field's name), written with the argument. Without a fixed
// argument the event's own value is passed.
class PersistentCall {
public:
    Ref<Object> target;
    std::string method;
    // Null for none.
    nlohmann::json argument;

    // Runs the call with the event's value (null for an event without one). A missing target is skipped;
    // an unknown method or an argument of the wrong kind is logged.
    void Invoke(const nlohmann::json& eventValue) const;
};

} // namespace Engine
