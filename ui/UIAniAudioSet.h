#pragma once

#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace Quern::UI {

// Sound paths that a widget's clip events play by index (a clip event naming "playAnimationAudio").
class UIAniAudioSet : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    UIAniAudioSet();
    std::string_view TypeName() const override { return "UIAniAudioSet"; }

    std::vector<std::string> clipPaths;

    // Plays the path at `index` as a UI sound; an index outside the list plays nothing.
    void playAnimationAudio(int index);

    // Registers the template type; safe to call more than once.
    static void RegisterFields();
};

} // namespace Quern::UI
