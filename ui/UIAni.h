#pragma once

#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/UIAniEvent.h"

#include <string>
#include <vector>

namespace Engine {
class Animation;
}

namespace Quern::UI {

// Plays the states of the animation component on its object by name, reports a state's end (a clip event
// naming "finishAniEndCallback") and the states cut off when the widget is disabled.
class UIAni : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    UIAni();
    std::string_view TypeName() const override { return "UIAni"; }

    UIAniEvent onFinish;
    UIAniEvent onInterrupt;

    // Plays the state from its start with its clip's own wrap setting; while the widget is inactive or
    // disabled the request waits for it to be enabled.
    void startAni(const std::string& aniName, bool sampleAtStart);
    void startAniLoop(const std::string& aniName);
    void stopAni(const std::string& aniName);
    void finishAniEndCallback(const std::string& aniName);
    // Passes the event to the nearest window controller up the hierarchy.
    void OnAnimEvent(const std::string& evName);
    // Stops its clips, reporting each playing one as interrupted.
    void clear();

    // Registers the template type; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasState(const std::string& name) const;

    Engine::Ref<Engine::Animation> _ani;
    std::string cachedAniName;
    std::vector<std::string> tempName;
};

} // namespace Quern::UI
