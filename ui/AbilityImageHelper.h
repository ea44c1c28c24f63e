#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/IMeshModifier.h"

#include <vector>

namespace Engine {
class Image;
}

// Replaces the mesh of the image on its object by a radar polygon: one spoke per value, each as long as
// its value times half the image's width, the first pointing up and the others counter-clockwise.
class AbilityImageHelper : public Engine::Behaviour, public Engine::IMeshModifier {
public:
    AbilityImageHelper();
    std::string_view TypeName() const override { return "AbilityImageHelper"; }

    // Size of the value array of helpers made from now on.
    static inline int DEFAULT_ABILITY_COUNT = 5;
    static void SetDefaultAbilityCount(int count) { DEFAULT_ABILITY_COUNT = count; }

    std::vector<float> Abilities;
    float uvCenterX = 0;
    float uvCenterY = 0;
    float uvScaleX = 0;
    float uvScaleY = 0;
    float vertexCenterX = 0;
    float vertexCenterY = 0;
    Engine::Ref<Engine::Image> image;

    // Each setter keeps the array's size and rebuilds the mesh.
    void SetAbilities(const std::vector<float>& values);
    void SetAbilities5(float v0, float v1, float v2, float v3, float v4);
    void SetAbility(int idx, float value);

    void ModifyMesh(Engine::VertexHelper& vh) override;

    // Registers the template type; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
};
