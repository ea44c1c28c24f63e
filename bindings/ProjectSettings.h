#pragma once

// The game's engine project settings: its layer names and the component types templates may carry.
class ProjectSettings {
public:
    static void Apply();
    static void RegisterComponentFields();
};
