#pragma once

#include "foundation/loaders/LoaderBase.h"

#include <memory>

namespace Quern {

class LoaderFile;

// A template through a file loader, with one instance made on demand.
class LoaderObject : public LoaderBase {
public:
    void Load() override;
    // The instance of the template, made on the first read (again after it was destroyed); null without a
    // template.
    Engine::GameObject* Asset();
    float Progress() const override;

protected:
    void DoDispose() override;

private:
    Engine::Ref<Engine::GameObject> _asset;
    std::shared_ptr<LoaderFile> loaderFile;
};

} // namespace Quern
