#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kits/Ease.h"
#include "kits/Tweener.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Quern::UI {

class MsgMovePool;

// One floating tip: fades in and rises, waits, fades out, and goes back to its pool. Its tweens are built
// once and restarted each time the tip is reused.
class MsgMoveCell : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "MsgMoveCell"; }

    float StartShowTime = 1;
    int StartMoveY = 30;
    float StartMoveTime = 1;
    Kits::Ease StartMoveSytle = Kits::Ease::OutQuart;
    float AutoHideDelay = 5;
    float AutoHideTime = 1;
    float ForceHideTime = 0.5f;
    Engine::Ref<Engine::Text> txt;
    Engine::Ref<Engine::Image> icon;

    void initControl();
    void initAni(MsgMovePool& pool);
    void Show(std::string_view msg, std::string_view iconPath, std::string_view spriteName);
    void ForceHide();

    static void RegisterFields();

private:
    // The background and the icon follow the text's alpha.
    void FollowText();
    void SetAlphas(float alpha);

    Engine::Ref<Engine::Image> bg;
    std::vector<std::shared_ptr<Kits::Tweener>> showAnis, autoHideAnis, forceHideAnis;
};

} // namespace Quern::UI
