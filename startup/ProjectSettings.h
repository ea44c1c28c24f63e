#pragma once

// The game's engine project settings: its layer names.
class ProjectSettings {
public:
    static void Apply();
};
