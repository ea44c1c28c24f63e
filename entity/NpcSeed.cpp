#include "entity/NpcSeed.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "ui/UIModule.h"

namespace Quern::Entity {

void NpcSeed::OnDestroy() {
    if (LogoID != -1) {
        UI::UIModule::DestroyUI(LogoID);
    }
}

void NpcSeed::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("NpcSeed") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<NpcSeed>("NpcSeed");
    R::AddField(type, "LogoID", &NpcSeed::LogoID);
    R::AddField(type, "IsDynamic", &NpcSeed::IsDynamic);
}

} // namespace Quern::Entity
