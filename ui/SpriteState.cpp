/*
 * Turns a finished texture load into a sprite and puts it on the waiting image; without a loader
 * or a texture, nothing changes.
 */
#include "ui/SpriteState.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/loaders/LoaderBase.h"

namespace Quern::UI {

SpriteState::SpriteState(std::string_view spritePath, Engine::Image* imageObj)
    : Path(spritePath), ImageObj(imageObj) {}

void SpriteState::OnLoadFinish() {
    Engine::Texture2D* tex = LoaderSprite ? LoaderSprite->ResultAs<Engine::Texture2D>() : nullptr;
    if (tex == nullptr) {
        return;
    }
    SpriteAsset = Engine::Sprite::Create(
        *tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}, {0, 0});
    // The sprite is made and kept even if the image is gone by now.
    if (Engine::Image* image = ImageObj.Get()) {
        image->SetSprite(SpriteAsset.get());
    }
}

} // namespace Quern::UI
