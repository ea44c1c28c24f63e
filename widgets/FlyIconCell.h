#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "kits/Ease.h"
#include "kits/Tweener.h"
#include "ui/BaseFlyCell.h"

#include <memory>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Quern::UI {

// A flying icon: fades in, flies its anchor and position to the end, fades out.
class FlyIconCell : public BaseFlyCell {
public:
    std::string_view TypeName() const override { return "FlyIconCell"; }

    Engine::Ref<Engine::Image> icon;
    Engine::Vector2 startAnchor, startPosition, endAnchor, endPosition;
    float fadeInDuration = 0.2f;
    float flyTime = 0.5f;
    float fadeOutDuration = 0.2f;
    float betweenSpace = 0.1f;
    Kits::Ease flyCurve = Kits::Ease::Unset;

    void Init() override;
    void setFlyData(const Engine::LuaTable& data) override;
    void startFly(ResetCallback resetCallback, FlyIconCallback endCallback) override;
    // The pool may start its next item.
    void readyForNext();

    static void RegisterFields();

private:
    Engine::Ref<Engine::RectTransform> rect;
    std::shared_ptr<Kits::Tweener> fadeInSeq, flySeq, positionSeq, fadeOutSeq;
    ResetCallback readyCallback;
};

} // namespace Quern::UI
