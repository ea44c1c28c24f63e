#pragma once

#include "engine/assets/Sprite.h"
#include "foundation/loaders/LoaderSubAssets.h"

namespace Quern {

// Every sprite of one sprite sheet, by sprite name.
class LoaderAtlas : public LoaderSubAssets<Engine::Sprite> {
public:
    Engine::Sprite* GetSprite(std::string_view spriteName) const { return Get(spriteName); }
};

} // namespace Quern
