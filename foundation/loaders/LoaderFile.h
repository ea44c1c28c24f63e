#pragma once

#include "engine/assets/Asset.h"
#include "foundation/loaders/LoaderBase.h"

#include <memory>

namespace Quern {

class LoaderAsset;

// One asset out of the bundle that holds it. For a scene bundle the result is a placeholder object
// named "~" + url, destroyed with the loader.
class LoaderFile : public LoaderBase {
public:
    Engine::Object* Asset() const { return ResultAs<Engine::Object>(); }
    float Progress() const override;

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    std::shared_ptr<LoaderAsset> loaderAsset;
    Engine::Ref<Engine::GameObject> placeholder;
};

} // namespace Quern
