#pragma once

namespace Engine {

// Registers the serialized fields of the navigation components, so that templates store and rebuild them.
class NavFieldRegistration {
public:
    // Safe to call more than once.
    static void Register();
};

} // namespace Engine
