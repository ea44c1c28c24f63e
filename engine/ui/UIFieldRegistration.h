#pragma once

namespace Engine {

// Registers the serialized fields of the UI component types, so that templates store and rebuild them.
class UIFieldRegistration {
public:
    // Safe to call more than once.
    static void Register();
};

} // namespace Engine
