#include "world/WordPuzzleLogic.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace GamePlay {

void WordPuzzleLogic::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<WordPuzzleLogic>("WordPuzzleLogic");
}

} // namespace GamePlay
