#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Material;
}

// Scrolls the main, cutout and mask offsets of one material slot of its renderer (an own copy) by
// itself; disabling puts the offsets back to their start values.
class UVScroller : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UVScroller"; }

    int targetMaterialSlot = 0;
    float speedY = 0;
    float speedX = 0;
    float speedY2 = 0;
    float speedX2 = 0;
    float speedY3 = 0;
    float speedX3 = 0;
    float timeWentX = 0;
    float timeWentY = 0;
    float timeWentX2 = 0;
    float timeWentY2 = 0;
    float timeWentX3 = 0;
    float timeWentY3 = 0;
    float WentX = 0;
    float WentX2 = 0;
    float WentX3 = 0;
    float WentY = 0;
    float WentY2 = 0;
    float WentY3 = 0;
    bool hasCutout = false;
    bool hasMask = false;
    Engine::Ref<Engine::Material> m;
    bool play = true;
    bool notNeedPause = false;

    static void RegisterFields();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};
