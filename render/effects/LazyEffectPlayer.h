#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "render/effects/EffectController.h"

#include <string>
#include <string_view>

namespace BrixFramework::EffectSystem {

// Shows one effect template on its object: plays it when enabled and returns it at the end of the frame
// in which the object is disabled, unless the object comes back within that frame.
class LazyEffectPlayer : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "LazyEffectPlayer"; }

    std::string EffectPath;
    // Play when the component is enabled.
    bool PlayOnEnable = true;
    // Create the effect synchronously instead of asynchronously.
    bool IsSync = false;
    // Switch the effect's UI stencil mask on.
    bool NeedUIModelMask = false;
    // Base order handed to the effect's UI renderer order.
    int EffectBaseOrder = 0;
    // Shift the effect's sorting order by the order of the canvas this player is under.
    bool IsSetOrder = false;
    // The canvas order found for this player; -99 until found.
    int sortingOrder = -99;

    // Replaces the current effect by a new instance of EffectPath; an empty path only ends the current one.
    void PlayEffect();
    void PlayNamedEffect(std::string_view effPath);
    // Ends the current effect, forgets it, and marks the player stopped.
    void StopEffect();
    bool IsPlaying() const { return !isStoped; }
    EffectController* Current() const { return effController.Get(); }

    // Hands EffectBaseOrder to the controller's UI renderer order, when it has one; the second argument is
    // not used.
    void SetEffectBaseOrder(EffectController* controller, int baseOrder);
    // Stores the base order and hands it to the current effect, when there is one.
    void SetEffectBaseOrder(int baseOrder);
    // Receives a created effect: takes it as the current one, or sends it back when the player has stopped.
    virtual void TurnOnEffController(EffectController* controller);

    static void RegisterFields();
    // Every lazy effect player of the tree (inactive objects too when asked): stopped first when disabling,
    // then enabled or disabled.
    static void EnableAll(Engine::Transform& trans, bool isEnabled, bool includeInactive);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CancelDelayedStop();
    void EndCurrent();

    Engine::Ref<EffectController> effController;
    // The spawn of effController this player holds; a later spawn belongs to another user.
    int effGeneration = 0;
    Engine::RoutineHandle stopEffectRoutine;
    bool isStoped = true;
};

} // namespace BrixFramework::EffectSystem
