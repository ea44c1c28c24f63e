#pragma once

#include "engine/assets/Shader.h"
#include "foundation/loaders/LoaderBase.h"

namespace Quern {

// One shader out of a bundle of its own; the bundle stays open for the rest of the run.
class LoaderShader : public LoaderBase {
public:
    Engine::Shader* ShaderAsset() const { return ResultAs<Engine::Shader>(); }

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;
};

} // namespace Quern
