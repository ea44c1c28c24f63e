#pragma once

#include "engine/core/Component.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/MinMaxGradient.h"
#include "engine/render/ParticleSystemScalingMode.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Circle = 4, Edge = 5 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A particle emitter, simulated on the game time of its object: each frame (after the late updates) it
// advances by the frame's scaled time, or unscaled time with `useUnscaledTime`, times `simulationSpeed`
// (which the per-object time lines set). Random picks come from its own generator, seeded from
// `randomSeed` (0: from its instance id) at every restart, so a run gives the same particles every time.
class ParticleSystem : public Component {
public:
    std::string_view TypeName() const override { return "ParticleSystem"; }

    // Timing, start values, space and scaling. Start values are evaluated over the system's duration at
    // each particle's birth; their multiplier is the constant of the constant form (see MinMaxCurve).
    struct MainModule {
        float duration = 5;
        bool loop = true;
        // A looping system starts as if it had already run one whole duration (its start delay skipped).
        bool prewarm = false;
        float startDelay = 0;
        MinMaxCurve startLifetime;
        float startLifetimeMultiplier = 5;
        MinMaxCurve startSpeed;
        float startSpeedMultiplier = 5;
        MinMaxCurve startSize;
        float startSizeMultiplier = 1;
        // Degrees about the view axis (billboards) or the world up (horizontal quads).
        MinMaxCurve startRotation;
        float startRotationMultiplier = 0;
        MinMaxGradient startColor;
        // Times the world gravity (0, -9.81, 0).
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
        int maxParticles = 1000;
        // Plays from the frame its object becomes active, unless played, paused or stopped before that
        // frame's end (an effect's playback stops its parts when it is created).
        bool playOnAwake = true;
        std::uint32_t randomSeed = 0;

        // The longest start lifetime, the start value a length rule reads.
        float MaxStartLifetime() const { return startLifetime.Max(startLifetimeMultiplier); }
    };

    // Particles emitted at `time` seconds into each cycle: `cycles` times (0: as long as the cycle lasts)
    // `interval` seconds apart, each time between `minCount` and `maxCount` of them with `probability`.
    struct Burst {
        float time = 0;
        int minCount = 30;
        int maxCount = 30;
        int cycles = 1;
        float interval = 0.01f;
        float probability = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        // Particles a second, over the system's duration.
        MinMaxCurve rateOverTime;
        float rateOverTimeMultiplier = 10;
        std::vector<Burst> bursts;
    };

    // Where particles start and which way they go, in the emitter's space: a cone opens along +Z from a
    // disc of `radius` in the XY plane; spheres and hemispheres (+Z half) emit outwards; a box of `scale`
    // emits along +Z; a circle in the XY plane emits outwards; an edge along X of length 2 x radius emits
    // along +Y. `arc` (degrees) limits the angle round Z, `radiusThickness` the emitting part of the
    // radius (1: the whole volume, 0: the surface).
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        float radiusThickness = 1;
        float angle = 25;
        float arc = 360;
        Vector3 scale = Vector3::One();
        Vector3 position = Vector3::Zero();
        // Euler degrees.
        Vector3 rotation = Vector3::Zero();
    };

    // Velocity added over each particle's life (it moves the particle without changing its velocity).
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;
        float xMultiplier = 0, yMultiplier = 0, zMultiplier = 0;
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    };
    // Multiplies the start colour over each particle's life.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;
    };
    // Multiplies the start size over each particle's life.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size;
        float sizeMultiplier = 1;
    };

    struct Particle {
        // In the simulation space: the emitter's (unscaled under the shape scaling mode) or the world's.
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        // Picks between two curves or gradients of the over-lifetime modules.
        float random = 0;
        Color color;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    // From a stop, restarts the cycle (start delay, or prewarm); after a pause, resumes.
    void Play();
    // Freezes the particles and the emission.
    void Pause();
    // Emission ends; the particles live out their lives, or are removed with StopEmittingAndClear.
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle.
    void Clear();
    // Fast-forwards by `seconds` (from a fresh start with `restart`) and leaves the system paused.
    void Simulate(float seconds, bool restart = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const { return playing && emitting; }
    bool IsStopped() const { return !playing && !paused && particles.empty(); }
    // Emitting, or particles left.
    bool IsAlive() const { return IsEmitting() || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(cycleTime); }
    const std::vector<Particle>& Particles() const { return particles; }

    // One simulation step of `seconds` of its own time (a frame's step, without the time scaling).
    void Step(float seconds);

    // The emitter's placement under the scaling mode: position, rotation and the scale that reaches the
    // particles.
    Matrix4x4 EmitterMatrix() const;
    // Simulation space to world, and the factor on particle sizes.
    Matrix4x4 SimulationToWorld() const;
    float SizeScale() const;
    // The world bounds of the particles, sizes included; empty at the object when there are none.
    Bounds ParticleBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // What moves the particles during one step, in the simulation space.
    struct Motion {
        Vector3 gravity;
        bool convertVelocity = false;
        Matrix4x4 velocityToSimulation;
    };
    Motion MotionNow() const;
    void Restart();
    void EmitAt(int count, float ageInStep, const Motion& motion);
    void Emission(double seconds, const Motion& motion);
    void Advance(Particle& p, float seconds, const Motion& motion) const;
    float NextRandom();

    std::vector<Particle> particles;
    bool autoPlay = false;
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    double cycleTime = 0;
    double delayLeft = 0;
    double rateCarry = 0;
    // Per burst: cycles fired in this cycle.
    std::vector<int> burstsFired;
    std::uint32_t rng = 1;
    // The step in progress: its length and how far emission has got in it.
    double stepLength = 0;
    double stepDone = 0;
};

} // namespace Engine
