#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "kits/Tweener.h"
#include "ui/BaseFlyCell.h"

#include <memory>

namespace Quern::UI {

// A flying effect: its tail travels on a curve (y with the square of the progress), then its bloom holds
// for a second where it lands.
class FlyEffectCell : public BaseFlyCell {
public:
    std::string_view TypeName() const override { return "FlyEffectCell"; }

    float flyTime = 0.5f;
    float betweenSpace = 0.1f;

    void Init() override;
    void setFlyData(const Engine::LuaTable& data) override;
    void startFly(ResetCallback resetCallback, FlyIconCallback endCallback) override;
    void readyForNext();

    static void RegisterFields();

private:
    Engine::Vector3 startPosition, endPosition;
    Engine::Ref<Engine::GameObject> tailEffect, bloomEffect;
    float flyFactor = 0;
    std::shared_ptr<Kits::Tweener> flySeq, fadeOutSeq;
    ResetCallback readyCallback;
};

} // namespace Quern::UI
