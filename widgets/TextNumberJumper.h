#pragma once

#include "engine/assets/ClipCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kits/Tweener.h"

#include <memory>
#include <optional>

namespace Engine {
class Text;
}

namespace Quern::UI {

// An integer shown in the text beside it that rolls to a new value.
class TextNumberJumper : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TextNumberJumper"; }

    float JumpDuration = 1.5f;
    // The roll's ease, a curve over the roll's fraction; the tween library's default when empty.
    std::optional<Engine::ClipCurve> jumpCurve;
    bool AutoPlay = false;
    int AutoStartValue = 0;
    int targetValue = 0;

    int CurrentValue() const { return currentValue; }
    void SetCurrentText(int value);
    // Rolls to `value`, or shows it at once without `needJump` or when it is shown already.
    void SetValue(int value, bool needJump);
    void SetValueBeginToEnd(int beginValue, int endValue, float duration);
    // Ends the roll where it stands.
    void StopTweener();
    void TestChange();

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int currentValue = 0;
    Engine::Ref<Engine::Text> showText;
    std::shared_ptr<Kits::Tweener> jumpTweener;
};

} // namespace Quern::UI
