/*
 * Borrows the texture of a file loader as its own result and describes its size and format, so the
 * file loader is held until disposal.
 */
#include "foundation/loaders/LoaderTexture.h"

#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"

namespace Quern {

Engine::Routine LoaderTexture::CoLoad() {
    auto keep = shared_from_this();
    loaderFile = LoaderFactory::LoadFile(Url, mode);
    while (!loaderFile->IsCompleted) {
        progress = loaderFile->Progress();
        co_await Engine::NextFrame{};
    }
    const auto* texture = loaderFile->ResultAs<Engine::Texture2D>();
    if (loaderFile->IsError || texture == nullptr) {
        // Missing, or not a two-dimensional texture.
        OnFinish({});
        co_return;
    }
    const int w = texture->Width();
    const int h = texture->Height();
    // A 256 by 128 texture gives "256*128-32768-" and the format name. The product is widened
    // first, since 65536 by 65536 would overflow an int.
    SetDesc(std::to_string(w) + "*" + std::to_string(h) + "-" +
            std::to_string(static_cast<long long>(w) * h) + "-" +
            std::string(Engine::Texture2D::FormatName(texture->Format())));
    OnFinish(loaderFile->ResultObject);
}

void LoaderTexture::DoDispose() {
    if (loaderFile) {
        LoaderFactory::ReleaseLoader(loaderFile, false);
        loaderFile.reset();
    }
    ResultObject.reset();
}

} // namespace Quern
