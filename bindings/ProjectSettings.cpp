#include "bindings/ProjectSettings.h"

#include "foundation/settings/GameLayers.h"
#include "world/WorldComponentFields.h"

void ProjectSettings::Apply() {
    Quern::GameLayers::Apply();
    RegisterComponentFields();
}

void ProjectSettings::RegisterComponentFields() {
    // The top of the chain of component-field registrations, each after what lies below it.
    Quern::WorldComponentFields::Register();
}
