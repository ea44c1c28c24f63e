#pragma once

// What the survey tools do before they shoot: the lowest quality level and the UI and entity roots
// switched off, so that only the scene renders.
class SceneOnlyView {
public:
    static void Enter();
};
