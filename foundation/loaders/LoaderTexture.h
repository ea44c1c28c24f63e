#pragma once

#include "engine/assets/Texture2D.h"
#include "foundation/loaders/LoaderBase.h"

#include <memory>

namespace Quern {

class LoaderFile;

// One texture through a file loader, described as "{w}*{h}-{w*h}-{format}".
class LoaderTexture : public LoaderBase {
public:
    Engine::Texture2D* Asset() const { return ResultAs<Engine::Texture2D>(); }

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    std::shared_ptr<LoaderFile> loaderFile;
};

} // namespace Quern
