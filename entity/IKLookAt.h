#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "entity/LookAtWeights.h"

namespace BrixFramework {

// Points the animator's look-at straight at a target in every look-at pass, without smoothing.
class IKLookAt : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    IKLookAt();
    std::string_view TypeName() const override { return "IKLookAt"; }

    void OnAnimatorIK(int layer);

    Engine::Ref<Engine::Animator> animator;
    LookAtWeights weights;
    Engine::Ref<Engine::Transform> lookTarget;

protected:
    void Start() override;
};

} // namespace BrixFramework
