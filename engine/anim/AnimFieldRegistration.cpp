/*
 * Describes to the component field registry how the two animation components are stored and
 * rebuilt. Plain members and getter/setter pairs are bound directly, while the clip list of the
 * legacy component has its own pair of functions. An entry is filled only while its field list is
 * empty, so a second call adds no duplicates.
 */
#include "engine/anim/AnimFieldRegistration.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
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
    auto& animation = R::RegisterType<Animation>("Animation");
    if (animation.fields.empty()) {
        R::AddReference(animation, "clip", &Animation::clip);
        // One state per clip, named after it, in order.
        animation.fields.push_back(
            {"clips",
             [](const Component& c, const ObjectReferenceMap& refs) {
                 nlohmann::json out = nlohmann::json::array();
                 for (const auto& state : static_cast<const Animation&>(c).States()) {
                     out.push_back(refs.Store(state->clip.Get()));
                 }
                 return out;
             },
             [](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
                 auto& animation = static_cast<Animation&>(c);
                 for (const auto& stored : v) {
                     // A reference that does not resolve, or resolves to another kind of object,
                     // is skipped. AddClip replaces a state of the same name, so two stored clips
                     // with one name end up as a single state.
                     if (auto* clip = dynamic_cast<AnimationClip*>(refs.Resolve(stored))) {
                         animation.AddClip(*clip, clip->Name());
                     }
                 }
             }});
        R::AddField(animation, "playAutomatically", &Animation::playAutomatically);
        R::AddField(animation, "wrapMode", &Animation::wrapMode);
    }
}

} // namespace Engine
