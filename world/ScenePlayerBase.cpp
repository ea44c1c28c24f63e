#include "world/ScenePlayerBase.h"

#include "engine/core/Ref.h"
#include "foundation/Yielders.h"
#include "world/SceneAnimationController.h"

void ScenePlayerBase::StartDelayPlay(SceneAnimationController& controller) {
    if (!IsValidPlayer()) {
        return;
    }
    if (DelayTime == 0) {
        Play();
        return;
    }
    controller.StartRoutine(DelayPlay());
}

Engine::Routine ScenePlayerBase::DelayPlay() {
    Engine::Ref<ScenePlayerBase> self(this);
    co_await *BrixUtils::Yielders::GetWaitForSeconds(DelayTime);
    // The routine runs on the controller: the player may be gone by now.
    if (ScenePlayerBase* player = self.Get()) {
        player->Play();
    }
}
