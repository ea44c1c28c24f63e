#pragma once

namespace BrixFramework {

// Template types of the world's scene components: fog, scene configuration, day/night switches, triggers,
// scene animation players, lighting, weather effects, dice, word puzzle and cutscenes.
class WorldFieldRegistration {
public:
    static void Register();
};

} // namespace BrixFramework
