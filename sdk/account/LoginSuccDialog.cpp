#include "sdk/account/LoginSuccDialog.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "sdk/account/DialogControls.h"
#include "sdk/account/LoginSuccTip.h"
#include "sdk/account/RillSDKAccountCore.h"

namespace RillSDK {

namespace {

// The closing clip: 1.5 s, ending in the event that closes the banner. Templates carry no animation
// players, so the banner's root gets one with this clip when it has none.
Engine::AnimationClip& CloseClip() {
    static const std::shared_ptr<Engine::AnimationClip> clip = [] {
        auto c = std::make_shared<Engine::AnimationClip>(1.5f);
        c->SetName(LoginSuccDialog::CLOSE_CLIP);
        c->AddEvent(Engine::AnimationEvent{"closeAniEndCallback", "", 0, 0, 1.5f, {}});
        return c;
    }();
    return *clip;
}

} // namespace

std::shared_ptr<UIBase> LoginSuccDialog::GetDialog(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, std::nullopt, {}, {{GObjName::LABEL_WELCOME, FType::Text}});
    UIBase* self = ui.get();
    Engine::Animation& player = go.GetOrAddComponent<Engine::Animation>();
    if (player.GetState(CLOSE_CLIP) == nullptr) {
        player.AddClip(CloseClip(), CLOSE_CLIP);
    }
    go.GetOrAddComponent<LoginSuccTip>();
    Engine::Ref<Engine::Animation> animation(&player);
    ui->SetModifier([self, animation](DialogState) {
        DialogControls::SetLabel(*self, GObjName::LABEL_WELCOME,
                                 "玩家" + RillSDKAccountCore::Instance().CurDispUserName() +
                                     " 欢迎来到Saltmarch");
        if (Engine::Animation* a = animation.Get()) {
            a->Play(CLOSE_CLIP);
        }
    });
    return ui;
}

} // namespace RillSDK
