/*
 * Runs three registrations in turn: the entity fields first, then the word puzzle's, then the
 * other world components'.
 */
#include "world/WorldComponentFields.h"

#include "entity/EntityComponentFields.h"
#include "world/WordPuzzleLogic.h"
#include "world/WorldFieldRegistration.h"

namespace Quern {

void WorldComponentFields::Register() {
    EntityComponentFields::Register();
    GamePlay::WordPuzzleLogic::RegisterFields();
    BrixFramework::WorldFieldRegistration::Register();
}

} // namespace Quern
