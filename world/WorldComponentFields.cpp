#include "world/WorldComponentFields.h"

#include "world/WordPuzzleLogic.h"
#include "world/WorldFieldRegistration.h"

namespace Quern {

void WorldComponentFields::Register() {
    GamePlay::WordPuzzleLogic::RegisterFields();
    BrixFramework::WorldFieldRegistration::Register();
}

} // namespace Quern
