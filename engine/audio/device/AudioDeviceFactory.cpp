/*
 * Opens an audio device by falling through from the requested kind to simpler ones: the system
 * output, then the loopback mix, then the null device, which needs no library and so ends the
 * chain.
 */
#include "engine/audio/device/AudioDeviceFactory.h"

#include "engine/audio/device/null/NullAudioDevice.h"
#include "engine/audio/device/openal/OpenAlAudioDevice.h"

namespace Engine {

std::unique_ptr<AudioDevice> AudioDeviceFactory::Open(AudioDeviceKind kind, int outputRate, int voices,
                                                      std::string& note) {
    std::string why;
    if (kind == AudioDeviceKind::System) {
        if (auto device = OpenAlAudioDevice::OpenDefault(voices, why)) {
            return device;
        }
        note = why + ": mixing headless";
        kind = AudioDeviceKind::Headless;
    }
    if (kind == AudioDeviceKind::Headless) {
        if (auto device = OpenAlAudioDevice::OpenLoopback(outputRate, voices, why)) {
            return device;
        }
        // Replaces a note left by the System attempt, so the last failure is the one reported.
        note = why + ": no sound is mixed";
    }
    return std::make_unique<NullAudioDevice>(outputRate, voices);
}

} // namespace Engine
