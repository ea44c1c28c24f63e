#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Graphic;
}

namespace Quern::UI {

class UITrapezoid;

// Gives every UITrapezoid below it one set of scales, with its own rectangle as the reference, whenever one
// of its three values changes.
class UITrapezoidGroup : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UITrapezoidGroup"; }
    static void RegisterFields();

    float TopScale = 1;
    float BottomScale = 1;
    float HeightScale = 1;

    // Pushes the values to the trapezoids when they changed since last seen.
    void UpdateChildren();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _TopScale = 1;
    float _BottomScale = 1;
    float _HeightScale = 1;
    std::vector<Engine::Ref<UITrapezoid>> trapezoids;
    std::vector<Engine::Ref<Engine::Graphic>> trapezoidGraphics;
};

} // namespace Quern::UI
