#pragma once

#include "engine/audio/device/AudioDevice.h"

#include <memory>
#include <string>

namespace Engine {

enum class AudioDeviceKind {
    Null,     // nothing is mixed; time still runs
    Headless, // OpenAL's loopback device, mixed in step with game time
    System,   // the system's default output device
};

// The one place that picks an audio backend.
class AudioDeviceFactory {
public:
    // The device of `kind`. A system without an output device gets the headless mix instead, and one
    // without OpenAL's loopback the null device; `note` then says what happened in one line.
    static std::unique_ptr<AudioDevice> Open(AudioDeviceKind kind, int outputRate, int voices,
                                             std::string& note);
};

} // namespace Engine
