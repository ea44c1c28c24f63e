#pragma once

#include "engine/assets/ModelFile.h"

#include <memory>
#include <vector>

namespace Engine {

class Asset;
class Template;

// The assets of a packed model: its template, with its meshes, materials and clips as sub-assets.
class ModelAssets {
public:
    static std::shared_ptr<Template> Build(const ModelFile& model,
                                           std::vector<std::shared_ptr<Asset>>& subAssets);
};

} // namespace Engine
