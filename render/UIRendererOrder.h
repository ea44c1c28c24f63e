#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Renderer;
}

namespace Quern::UI {

// Sorts the renderers of its object among the UI canvases: base order plus own order, on the "Default"
// sorting layer.
class UIRendererOrder : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIRendererOrder"; }

    int order = 500;
    int baseOrder = 0;

    void SetOrder(int value);
    void SetBaseOrder(int value);

    static void RegisterFields();

protected:
    void Awake() override;
    // The renderers keep their order until the next SetOrder or SetBaseOrder.
    void OnEnable() override { baseOrder = 0; }

private:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
};

} // namespace Quern::UI
