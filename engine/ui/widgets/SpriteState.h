#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"

namespace Engine {

// The sprites a selectable shows on its target image in each state; the image's own sprite when none.
struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
};

} // namespace Engine
