/*
 * Gathers the field registration of the camera side and of five entity components behind one call,
 * so start-up code needs only Register; a new component with registered fields needs its own line
 * in it.
 */
#include "entity/EntityComponentFields.h"

#include "camera/CameraComponentFields.h"
#include "entity/ModelAux.h"
#include "entity/ModelPreviewHelper.h"
#include "entity/NpcSeed.h"
#include "entity/ShiftWalkStateAux.h"
#include "entity/WorldBeastieBehavior.h"

namespace Quern {

void EntityComponentFields::Register() {
    CameraComponentFields::Register();
    Quern::Entity::NpcSeed::RegisterFields();
    BrixFramework::ModelAux::RegisterFields();
    BrixFramework::ShiftWalkStateAux::RegisterFields();
    WorldBeastieBehavior::RegisterFields();
    BrixFramework::ModelPreviewHelper::RegisterFields();
}

} // namespace Quern
