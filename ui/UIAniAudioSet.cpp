/*
 * Plays a sound from an indexed path list when a clip event fires, with the event's int parameter
 * as the index.
 */
#include "ui/UIAniAudioSet.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "render/audio/AudioHub.h"

namespace Quern::UI {

UIAniAudioSet::UIAniAudioSet() {
    SetHandler("playAnimationAudio",
               [this](const Engine::AnimationEvent& e) { playAnimationAudio(e.intParameter); });
}

void UIAniAudioSet::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIAniAudioSet") == nullptr) {
        R::AddField(R::RegisterType<UIAniAudioSet>("UIAniAudioSet"), "clipPaths", &UIAniAudioSet::clipPaths);
    }
}

void UIAniAudioSet::playAnimationAudio(int index) {
    // The sign is tested before the cast to size_t below, which would turn -1 into a huge index.
    if (index >= 0 && index < static_cast<int>(clipPaths.size())) {
        BrixFramework::AudioHub::PlayUISfxByPath(clipPaths[static_cast<std::size_t>(index)], 1, 1.0f);
    }
}

} // namespace Quern::UI
