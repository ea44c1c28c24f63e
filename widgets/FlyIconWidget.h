#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "kits/Tweener.h"

#include <functional>
#include <memory>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Quern::UI {

// Flies its panel onto a target image, rescaling it so that its icon matches the target's size.
class FlyIconWidget : public Engine::Behaviour {
public:
    using Callback = std::function<void()>;

    std::string_view TypeName() const override { return "FlyIconWidget"; }

    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::Image> Target;
    float FlyTime = 1;

    bool IsAborted() const { return isAborted; }
    void ResetIconFly();
    void FlyIconToTarget(Engine::Image* target, float duration, Callback callback);
    // Again to the current target, with the current flight time and no callback.
    void FlyIconToTarget();
    void SaveDefaults();
    Engine::Vector3 TargetPanelScale() const { return targetPanelScale; }

    static void RegisterFields();

protected:
    void Awake() override { SaveDefaults(); }
    void OnDisable() override { ResetIconFly(); }

private:
    void Step(float t);
    void End();

    bool isAborted = false;
    Callback flyCallback;
    std::shared_ptr<Kits::Tweener> flyTweener;
    Engine::Ref<Engine::RectTransform> panel;
    bool needUpdateScale = false;
    Engine::Vector3 origPanelScale{1, 1, 1};
    Engine::Vector3 targetPanelScale{1, 1, 1};
    Engine::Vector3 origPanelPosition;
};

} // namespace Quern::UI
