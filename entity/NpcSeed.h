#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::Entity {

// Marks a placed non-player character; destroys its head-top UI with it.
class NpcSeed : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "NpcSeed"; }

    int NpcID = -1;
    // Id of the head-top UI; -1 for none.
    int LogoID = -1;
    bool IsDynamic = false;

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Quern::Entity
