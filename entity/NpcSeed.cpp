/*
 * Announces its object through NpcLink on waking and withdraws it on destruction, also destroying
 * the UI named by LogoID.
 */
#include "entity/NpcSeed.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "entity/NpcLink.h"
#include "ui/UIModule.h"

namespace Quern::Entity {

void NpcSeed::Awake() {
    NpcLink::Link(&GetGameObject());
}

void NpcSeed::OnDestroy() {
    if (LogoID != -1) {
        UI::UIModule::DestroyUI(LogoID);
    }
    NpcLink::Unlink(&GetGameObject());
}

void NpcSeed::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // Registration happens once; later calls find the type and leave its field list alone.
    if (R::Find("NpcSeed") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<NpcSeed>("NpcSeed");
    R::AddField(type, "NpcID", &NpcSeed::NpcID);
    R::AddField(type, "LogoID", &NpcSeed::LogoID);
    R::AddField(type, "IsDynamic", &NpcSeed::IsDynamic);
}

} // namespace Quern::Entity
