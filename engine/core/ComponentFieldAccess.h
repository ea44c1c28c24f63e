#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Engine {

class Component;

// A serialized component field as its C++ value, entered by the template-field registration beside the
// field's stored form, so that a binding can expose the same field by name (the script binding's Field)
// without declaring it again.
class ComponentFieldAccess {
public:
    // The value's type as read and written: the member's type, a setter's parameter type, T* for a
    // reference to T.
    const std::type_info* value = nullptr;
    // Whether a component is of the class the field belongs to (get and set cast to that class).
    std::function<bool(const Component&)> owns;
    // Copies the value into `out`, a value of type `value`.
    std::function<void(const Component&, void* out)> get;
    // Assigns the value from `in`, a value of type `value` (moved from).
    std::function<void(Component&, void* in)> set;

    // Enters the field `name` of the component class `cls`; entering a name again keeps the first.
    static void Add(const std::type_info& cls, std::string_view name, ComponentFieldAccess access);
    // The field `name` registered for `cls` itself (not its bases), or null. Entries stay in place.
    static const ComponentFieldAccess* Find(const std::type_info& cls, std::string_view name);
};

} // namespace Engine
