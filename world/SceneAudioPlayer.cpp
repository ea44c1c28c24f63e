/*
 * Passes a sound path on to the audio hub and keeps no state.
 */
#include "world/SceneAudioPlayer.h"

#include "render/audio/AudioHub.h"

void SceneAudioPlayer::audio(const std::string& audioPath) {
    BrixFramework::AudioHub::PlaySFXByPath(audioPath, 1);
}
