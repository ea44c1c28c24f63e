#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "foundation/loaders/LoaderMode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Quern::Entity {

// Fetches single clips from clip-set assets, one cached loader per url exactly as given, and swaps a clip
// of an animator's override controller for another.
class AnimationFactory {
public:
    // Receives a loaded clip.
    using loadAnimDelgate = std::function<void(Engine::AnimationClip*)>;

    // Calls back with the clip `animName` of the set at `url`: at once when the set is loaded, else when it
    // arrives; a failed load, a missing clip or no callback calls nothing.
    static void GetAnimationClip(std::string_view url, std::string_view animName, LoaderMode mode,
                                 loadAnimDelgate callback);
    // Replaces the base clip `replaceClip` in the animator's override controller with `newName` of the set
    // at `newUrl`; nothing (and no callback) for a gone animator or one without an override controller.
    static void ChangeAnimation(Engine::Animator* animator, std::string_view replaceClip,
                                std::string_view newUrl, std::string_view newName, LoaderMode mode,
                                std::function<void()> callback);
    // Releases every cached loader and forgets them.
    static void ReleaseRuntimeAnimation();

    static inline std::map<std::string, std::shared_ptr<LoaderAnimClip>> animLoaderDict;
};

} // namespace Quern::Entity
