#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

// Hidden click switch of the patch source: k right clicks then a left click pick entry k of
// TriggerLimit, which the confirmation server must approve before it takes effect.
class BackDoor : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BackDoor"; }

    std::vector<std::string> TriggerLimit;
    int timeout = 1;
    std::string url1;
    std::string url2;
    int rightClickCounter = 0;

    void OnRightClick();
    void OnLeftClick();
    Engine::Routine FetchBackDoorInfo(std::string url, std::string postfix);

protected:
    void Start() override;
};
