/*
 * Describes AudioSource to the component field registry: plain members, references to other
 * assets, and properties reached through a getter and setter pair.
 */
#include "engine/audio/AudioFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void AudioFieldRegistration::Register() {
    using R = ComponentFieldRegistry;
    auto& source = R::RegisterType<AudioSource>("AudioSource");
    // Fields go only into an entry that has none, so a repeated call cannot list a field twice.
    if (source.fields.empty()) {
        R::AddAccessors(source, "enabled", &AudioSource::IsEnabled, &AudioSource::SetEnabled);
        R::AddReference(source, "clip", &AudioSource::clip);
        R::AddReference(source, "outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
        R::AddField(source, "loop", &AudioSource::loop);
        R::AddField(source, "playOnAwake", &AudioSource::playOnAwake);
        R::AddField(source, "mute", &AudioSource::mute);
        R::AddField(source, "priority", &AudioSource::priority);
        R::AddField(source, "spatialBlend", &AudioSource::spatialBlend);
        R::AddField(source, "minDistance", &AudioSource::minDistance);
        R::AddField(source, "maxDistance", &AudioSource::maxDistance);
        R::AddField(source, "dopplerLevel", &AudioSource::dopplerLevel);
        // Volume and pitch are private, so values pass through the setters and their clamps: a
        // stored volume of 1.5 arrives as 1.
        R::AddAccessors(source, "volume", &AudioSource::Volume, &AudioSource::SetVolume);
        R::AddAccessors(source, "pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
    }
}

} // namespace Engine
