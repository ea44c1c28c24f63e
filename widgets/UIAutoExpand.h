#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector4.h"

#include <memory>
#include <vector>

namespace Engine {
class Canvas;
class Image;
class Material;
} // namespace Engine

namespace Quern::UI {

// Makes the images under it pulse one after another through one shared material, then pauses and starts
// over, for as long as it is enabled.
class UIAutoExpand : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIAutoExpand"; }

    float ScaleDuration = 1;
    float CycleInterval = 5;
    float ScaleRatio = 0.5f;
    Engine::Ref<Engine::Canvas> ParentCanvas;

    int CurrentScaleIdx() const { return currentScaleIdx; }
    int ImageCount() const { return static_cast<int>(images.size()); }
    const std::vector<Engine::Vector4>& MeshSizes() const { return meshSizes; }
    // The material every pulsing image shares; null until the first instance is created.
    static Engine::Material* UIExpandMat() { return expandMaterial.get(); }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetScaleImage(int idx);
    Engine::Routine Cycle();

    std::vector<Engine::Ref<Engine::Image>> images;
    std::vector<Engine::Vector4> meshSizes;
    int currentScaleIdx = -1;
    Engine::RoutineHandle cycle;

    static inline std::shared_ptr<Engine::Material> expandMaterial;
};

} // namespace Quern::UI
