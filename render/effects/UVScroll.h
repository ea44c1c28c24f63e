#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {
class Material;
}

// Scrolls the main, cutout and mask texture offsets of one material of its renderer (an own copy) while
// its effect plays; PlayControl turns it on and off.
class UVScroll : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UVScroll"; }

    int materialIndex = 0;
    Engine::Vector2 maintexSpeed;
    Engine::Vector2 maintexOffset;
    Engine::Vector2 cutoutSpeed;
    Engine::Vector2 cutoutOffset;
    Engine::Vector2 maskSpeed;
    Engine::Vector2 maskOffset;
    bool ignoreTimescale = false;
    bool isPlaying = false;
    Engine::Vector2 _curMaintexOffset;
    Engine::Vector2 _curCutoutOffset;
    Engine::Vector2 _curMaskOffset;
    Engine::Ref<Engine::Material> _mat;
    bool hasCutout = false;
    bool hasMask = false;

    // Restarts from the start offsets.
    void TurnOn();
    // Stops, keeping the reached offsets.
    void TurnOff() { isPlaying = false; }

    static void RegisterFields();

protected:
    void Awake() override;
    void Update() override;
};
