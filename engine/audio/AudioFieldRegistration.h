#pragma once

namespace Engine {

// Registers the serialized fields of the audio components, so that templates store and rebuild them.
class AudioFieldRegistration {
public:
    // Safe to call more than once.
    static void Register();
};

} // namespace Engine
