#pragma once

#include "camera/BaseControllerNode.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace Engine {
class Animator;
}
namespace Quern {
class LoaderFile;
}

namespace BrixFramework {

class TargetFollower;

// A node whose camera moves are animation clips: each clip ends with "OnAnimOver", which calls the end
// callback or switches back to the default node.
class AnimatorControllerNode : public BaseControllerNode {
public:
    using BaseControllerNode::BaseControllerNode;
    ~AnimatorControllerNode() override;

    void LoadTemplateFinish() override;
    void active(Engine::Transform* preNodeTransform, float fixedTime) override;
    void deactive() override;
    // Keeps the node object active whatever `active` says.
    void SetNodeActive(bool active) override;

    void initAnimatorController(const std::string& animatorPath);
    // False without a loaded controller.
    bool playCameraAnimator(const std::string& stateName, std::function<void()> endCallbackAction,
                            Engine::Transform* trigger);
    void OnAnimOver();

    TargetFollower* Follower() const;
    Engine::Animator* Anim() const;

private:
    void StopFollowing();

    Engine::Ref<TargetFollower> followComp;
    Engine::Ref<Engine::Animator> anim;
    std::function<void()> endCallback;
    std::shared_ptr<Quern::LoaderFile> controllerLoader;
    std::string nowControllerPath;
};

} // namespace BrixFramework
