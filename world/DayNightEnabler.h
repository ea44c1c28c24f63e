#pragma once

#include "engine/core/Behaviour.h"

namespace BrixFramework {

// Shows its object's renderer and direct children in the day periods whose flag is set.
class DayNightEnabler : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DayNightEnabler"; }

    bool EnableAtSunRise = false;
    bool EnableAtHighNoon = false;
    bool EnableAtSunSet = false;
    bool EnableAtMidNight = false;

    void OnDayNightChanged(int index);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { appQuit = true; }

private:
    void Apply(bool enable);

    bool appQuit = false;
    int handler = 0;
};

} // namespace BrixFramework
