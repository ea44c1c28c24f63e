#pragma once

#include "engine/core/Behaviour.h"

namespace GamePlay {

// The logic of a word puzzle.
class WordPuzzleLogic : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "WordPuzzleLogic"; }

    static void RegisterFields();
};

} // namespace GamePlay
