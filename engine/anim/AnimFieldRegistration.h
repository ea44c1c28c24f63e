#pragma once

namespace Engine {

// Registers the serialized fields of the animator, the legacy animation component and the mesh holders
// (mesh filter, the skinned renderer's mesh and bones), so that templates and imported models store and
// rebuild them. Safe to call more than once.
class AnimFieldRegistration {
public:
    static void Register();
};

} // namespace Engine
