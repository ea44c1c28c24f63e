#pragma once

#include "engine/assets/Material.h"
#include "foundation/loaders/LoaderBase.h"

#include <memory>
#include <vector>

namespace Quern {

class LoaderFile;
class LoaderTexture;
struct SerializeMaterial;

// A material built from a material description asset: its shader by path (falling back by name, then to
// "Diffuse"), its textures by path and its colour, range and vector values.
class LoaderMaterial : public LoaderBase {
public:
    void Init(std::shared_ptr<LoaderFactory> factory, std::string_view url, LoaderMode mode) override;
    Engine::Material* Mat() const { return ResultAs<Engine::Material>(); }
    const std::vector<std::shared_ptr<LoaderTexture>>& TextureLoaders() const { return textureLoaders; }

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    Engine::Routine BuildMaterial(std::shared_ptr<SerializeMaterial> description);

    std::shared_ptr<Engine::Material> material; // owned by the loader
    std::vector<std::shared_ptr<LoaderTexture>> textureLoaders;
    std::shared_ptr<LoaderFile> loaderFile;
    bool buildFailed = false;
};

} // namespace Quern
