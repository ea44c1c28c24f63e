#pragma once

#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace Quern {
class LoaderBase;
}

namespace Quern::UI {

// One pending sprite load: the texture path, the image that receives it and the loader of the texture.
class SpriteState {
public:
    SpriteState(std::string_view spritePath, Engine::Image* imageObj);

    std::string Path;
    Engine::Ref<Engine::Image> ImageObj;
    // Made from the loaded texture; the record keeps it alive.
    std::shared_ptr<Engine::Sprite> SpriteAsset;
    std::shared_ptr<LoaderBase> LoaderSprite;

    // Shows the whole loaded texture on the image (pivot at its bottom-left corner).
    void OnLoadFinish();
};

} // namespace Quern::UI
