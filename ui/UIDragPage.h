#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/script/LuaFunction.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"

#include <memory>
#include <optional>

namespace Kits {
class Tweener;
}

namespace Engine {
class RectTransform;
}

namespace Quern::UI {

// A swipe page: the panel follows the finger along one axis inside its parent; a short swipe springs
// back, a long one asks the script for the next (1) or previous (0) page.
class UIDragPage : public Engine::Behaviour,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    std::string_view TypeName() const override { return "UIDragPage"; }

    bool IsVertical = false;
    // Minimum swipe, in the view's local units, for a page change.
    int NextPixel = 60;
    // Seconds of every page tween.
    float BackTime = 0.3f;
    Engine::LuaFunction mOnNextPage;
    // Rest position of the panel.
    Engine::Vector2 mStartGoPos;
    std::shared_ptr<Kits::Tweener> durTweener;
    Engine::Ref<Engine::RectTransform> m_ViewRect;
    Engine::Vector2 nowSize;
    Engine::Vector2 mStartFingerPos;

    void SetNextPageFunction(Engine::LuaFunction func);
    void ClearNextPageFunc();

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // Tweens the panel back to its rest position.
    void BackToOri();
    // Tweens the panel out by one page size, towards positive when it already lies there.
    void GoToNext();

    // Registers the template types of the drag page and the drag-take widgets; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::RectTransform& Panel() const;
    // The pointer in the view's local space, when the view exists and the pointer's ray meets it.
    std::optional<Engine::Vector2> FingerInView(const Engine::PointerEventData& eventData);
    float AxisOf(Engine::Vector2 v) const { return IsVertical ? v.y : v.x; }
    void PageTween(float start, float end, float duration);
    void KillTween();
};

} // namespace Quern::UI
