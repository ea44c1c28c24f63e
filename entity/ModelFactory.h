#pragma once

#include <map>
#include <memory>

namespace Quern::Entity {

class ModelLoadState;

// Loads entity models; keeps one load state per model id.
class ModelFactory {
public:
    static inline std::shared_ptr<ModelFactory> Instance;

    std::map<int, std::shared_ptr<ModelLoadState>> models;
};

} // namespace Quern::Entity
