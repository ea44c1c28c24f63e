#pragma once

namespace Engine {

// Registers the serialized fields of the renderer kinds and the particle system, so that templates store
// and rebuild them; a material slot is a reference ({"asset": path} in a packed template).
class RenderFieldRegistration {
public:
    // Safe to call more than once.
    static void Register();
};

} // namespace Engine
