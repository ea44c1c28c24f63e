#pragma once

#include "engine/assets/ClipCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {
class Material;
}

// Moves the "_MainTex" offset of its renderer's shared material, by curves over time or at a steady
// direction and speed, and gives the material back its first offset when disabled or destroyed.
class UVAnimation : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UVAnimation"; }

    bool allowCurve = false;
    // One-value curves; a curve without keys is absent.
    Engine::ClipCurve curveX;
    Engine::ClipCurve curveY;
    Engine::Vector2 Direction;
    float Speed = 0;
    Engine::Ref<Engine::Material> mat;
    float mTime = 0;
    Engine::Vector2 oldOffset;
    Engine::Vector2 localOffset;

    static void RegisterFields();

protected:
    void Start() override { Begin(); }
    void OnEnable() override { Begin(); }
    void Update() override;
    void OnDisable() override { Restore(); }
    void OnDestroy() override { Restore(); }

private:
    void Begin();
    void Restore();
    void Write();
};
