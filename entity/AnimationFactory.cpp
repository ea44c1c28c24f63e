/*
 * Fetches animation clips by url and puts them into an animator's override controller. One loader
 * is kept per url, so later requests reuse it or wait for it until ReleaseRuntimeAnimation empties
 * the map.
 */
#include "entity/AnimationFactory.h"

#include "engine/assets/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "foundation/loaders/LoaderFactory.h"

namespace Quern::Entity {

// The callback runs only when a clip is found; a failed load or an unknown name is silent. The
// mode matters only for the first request of a url.
void AnimationFactory::GetAnimationClip(std::string_view url, std::string_view animName, LoaderMode mode,
                                        loadAnimDelgate callback) {
    // The name is copied because the view may no longer be valid when loading ends.
    auto onLoaded = [name = std::string(animName), callback](bool isOk, LoaderBase& loader) {
        if (!isOk || !callback) {
            return;
        }
        if (Engine::AnimationClip* clip = static_cast<LoaderAnimClip&>(loader).GetAnimClip(name)) {
            callback(clip);
        }
    };
    auto it = animLoaderDict.find(std::string(url));
    if (it == animLoaderDict.end()) {
        animLoaderDict[std::string(url)] = LoaderFactory::LoadAnimClip(url, mode, onLoaded);
        return;
    }
    LoaderAnimClip* loader = it->second.get();
    if (loader == nullptr) {
        return;
    }
    // A loader still at work gets the callback added; a finished one answers within this call.
    if (!loader->IsCompleted) {
        loader->AddCallback(onLoaded);
    } else if (Engine::AnimationClip* clip = loader->GetAnimClip(animName); clip != nullptr && callback) {
        callback(clip);
    }
}

void AnimationFactory::ChangeAnimation(Engine::Animator* animator, std::string_view replaceClip,
                                       std::string_view newUrl, std::string_view newName, LoaderMode mode,
                                       std::function<void()> callback) {
    Engine::Ref<Engine::Animator> target = animator;
    GetAnimationClip(newUrl, newName, mode,
                     [target, replace = std::string(replaceClip), callback](Engine::AnimationClip* clip) {
                         // Loading can outlast the animator, so it is looked up again here.
                         Engine::Animator* a = target.Get();
                         if (a == nullptr) {
                             return;
                         }
                         auto* controller = dynamic_cast<Engine::AnimatorOverrideController*>(
                             a->GetRuntimeAnimatorController());
                         // Without an override controller nothing is replaced and the callback is
                         // not run.
                         if (controller == nullptr) {
                             return;
                         }
                         controller->Set(replace, clip);
                         a->SetRuntimeAnimatorController(controller);
                         if (a->GetGameObject().ActiveSelf()) {
                             a->Update(0);
                         }
                         if (callback) {
                             callback();
                         }
                     });
}

void AnimationFactory::ReleaseRuntimeAnimation() {
    // Each loader is released before its entry goes, and the next request for that url loads anew.
    for (auto& [url, loader] : animLoaderDict) {
        LoaderFactory::ReleaseLoader(loader, false);
    }
    animLoaderDict.clear();
}

} // namespace Quern::Entity
