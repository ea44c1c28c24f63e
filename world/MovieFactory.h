#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <set>
#include <vector>

namespace Quern::Movie {

// Loads and plays the game's cutscenes.
class MovieFactory {
public:
    static inline std::shared_ptr<MovieFactory> Instance;
    static inline bool IsAsyc = true;

    std::vector<Engine::Ref<Engine::GameObject>> otherActors;
    std::set<int> cullingSet;
};

} // namespace Quern::Movie
