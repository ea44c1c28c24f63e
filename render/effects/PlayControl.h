#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class ParticleSystem;
class Renderer;
class TrailRenderer;
} // namespace Engine

class UVScroll;

// Starts and stops the visible parts of one effect and works out how long it runs. A direct child with a
// PlayControl of its own handles its subtree; the child named HIDE_LAYER is the quality sub-level, shown
// from level 1 up.
class PlayControl : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "PlayControl"; }

    static inline std::string HIDE_LAYER = "Level_1";

    float playDelay = 0;
    bool preInit = false;
    std::vector<Engine::Ref<PlayControl>> childDelayControlList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> childParticleList;
    std::vector<Engine::Ref<Engine::Animator>> childAnimatorList;
    std::vector<Engine::Ref<Engine::Renderer>> childMeshList;
    std::vector<Engine::Ref<Engine::TrailRenderer>> childTrailList;
    std::vector<Engine::Ref<UVScroll>> childUVScrollList;
    std::map<int, Engine::Ref<PlayControl>> levelDict;
    int qualityLevel = -1;

    // Collects the parts.
    void Init();
    void setQuality(int level);
    void Play();
    void Stop();
    void _stopDelayRoutine();
    // Seconds the effect runs, -1 for endless.
    float ParticleSystemLength() const;
    static void SwitchParticleRender(Engine::ParticleSystem* ps, bool on);
    bool HasPendingStart() const { return static_cast<bool>(delayPlayRoutine); }

    static void RegisterFields();

protected:
    void OnDisable() override { _stopDelayRoutine(); }

private:
    void PlayParts();
    Engine::Routine DelayPlay(float seconds);

    Engine::RoutineHandle delayPlayRoutine;
};
