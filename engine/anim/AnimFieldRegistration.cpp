#include "engine/anim/AnimFieldRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentFieldRegistry.h"

namespace Engine {

using R = ComponentFieldRegistry;

void AnimFieldRegistration::Register() {
    auto& animator = R::RegisterType<Animator>("Animator");
    if (animator.fields.empty()) {
        R::AddAccessors(animator, "enabled", &Animator::IsEnabled, &Animator::SetEnabled);
        R::AddReferenceAccessors(animator, "controller", &Animator::GetRuntimeAnimatorController,
                                 &Animator::SetRuntimeAnimatorController);
        R::AddReferenceAccessors(animator, "avatar", &Animator::GetAvatar, &Animator::SetAvatar);
        R::AddField(animator, "cullingMode", &Animator::cullingMode);
        R::AddField(animator, "updateMode", &Animator::updateMode);
        R::AddAccessors(animator, "speed", &Animator::Speed, &Animator::SetSpeed);
        R::AddField(animator, "keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    }
}

} // namespace Engine
