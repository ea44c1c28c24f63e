/*
 * Simulates a particle emitter: it ages and moves live particles, emits new ones by rate and by
 * bursts, and measures their bounds. LateUpdate, prewarming in Play and Simulate all go through
 * Step, which runs Advance on the live particles first and Emission second; Emission hands each
 * birth to EmitAt, which moves the newborn on to the end of the step. The flags playing, paused
 * and emitting decide what a step does, while Restart resets the cycle's clock, delay, rate
 * remainder and burst counts together. Random picks share one generator, so changing the order or
 * number of draws changes the particles a seed gives.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A cycle shorter than this would make emission loop without end.
constexpr double kShortestCycle = 0.05;
// Fast-forwards and prewarming step at most this long, as frames would.
constexpr float kSimulateStep = 1.0f / 30.0f;

// Absolute values keep a mirrored axis from cancelling the others: (-1, 1, 1) gives 1, not 1/3.
float Average(Vector3 s) {
    return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
}

Vector3 ScaleOf(const Transform& t, ParticleSystemScalingMode mode) {
    switch (mode) {
    case ParticleSystemScalingMode::Hierarchy:
        return t.LossyScale();
    case ParticleSystemScalingMode::Local:
        return t.LocalScale();
    // Under this mode the emitter matrix carries no scale; EmitAt applies the object's scale to
    // the birth positions alone.
    case ParticleSystemScalingMode::Shape:
        break;
    }
    return Vector3::One();
}

Vector3 Divide(Vector3 v, Vector3 s) {
    // A flattened axis yields 0 instead of an infinity that would spread into particle positions.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

} // namespace

void ParticleSystem::OnEnable() {
    // The start waits for LateUpdate, so a Play, Pause, Stop or Simulate call made before then
    // takes over by clearing this flag.
    autoPlay = main.playOnAwake;
}

void ParticleSystem::OnDisable() {
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::LateUpdate() {
    if (autoPlay) {
        Play();
    }
    const float dt = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Step(dt * main.simulationSpeed);
}

void ParticleSystem::Play() {
    autoPlay = false;
    if (paused) {
        paused = false;
        playing = true;
        return;
    }
    if (playing) {
        return;
    }
    // Particles left over from a stop that did not clear them stay alive; only the cycle starts
    // afresh.
    Restart();
    playing = true;
    // Playing has to be set before these steps, since Step emits only while it is. A duration of 5
    // takes about 150 steps.
    if (main.prewarm && main.loop) {
        delayLeft = 0;
        for (double left = std::max<double>(main.duration, kShortestCycle); left > 0; left -= kSimulateStep) {
            Step(static_cast<float>(std::min<double>(left, kSimulateStep)));
        }
    }
}

void ParticleSystem::Pause() {
    autoPlay = false;
    paused = playing;
    playing = false;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    autoPlay = false;
    playing = false;
    // Step does nothing while paused, so this must be cleared for the remaining particles to age
    // and die out.
    paused = false;
    emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Simulate(float seconds, bool restart) {
    autoPlay = false;
    if (restart) {
        Clear();
        playing = false;
        paused = false;
        Restart();
        playing = true;
    } else if (paused) {
        // Step would return at once while paused, so the pause is lifted for the fast-forward and
        // Pause sets it again at the end.
        playing = true;
        paused = false;
    }
    for (float left = seconds; left > 0; left -= kSimulateStep) {
        Step(std::min(left, kSimulateStep));
    }
    Pause();
}

void ParticleSystem::Emit(int count) {
    // With an age of zero the particles stay at their birth positions until the next step;
    // maxParticles still limits how many are made.
    EmitAt(count, 0, MotionNow());
}

void ParticleSystem::Restart() {
    cycleTime = 0;
    delayLeft = std::max(main.startDelay, 0.0f);
    rateCarry = 0;
    burstsFired.assign(emission.bursts.size(), 0);
    rng = main.randomSeed != 0 ? main.randomSeed : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u;
    // Zero is a dead state for the xor-shifts in NextRandom: every later draw would be 0.
    if (rng == 0) {
        rng = 1;
    }
    emitting = true;
}

float ParticleSystem::NextRandom() {
    // xorshift32: small, fast and the same on every machine.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1. A
    // burst with probability 1 relies on this to pass its test every time.
    return static_cast<float>(rng >> 8) * (1.0f / 16777216.0f);
}

Matrix4x4 ParticleSystem::EmitterMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), ScaleOf(t, main.scalingMode));
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    return main.simulationSpace == ParticleSystemSimulationSpace::Local ? EmitterMatrix()
                                                                        : Matrix4x4::Identity();
}

float ParticleSystem::SizeScale() const {
    // In local space the stored sizes are unscaled and get this factor when read; in world space
    // EmitAt has already multiplied it in, so applying it again would scale twice.
    return main.simulationSpace == ParticleSystemSimulationSpace::Local
               ? Average(ScaleOf(GetTransform(), main.scalingMode))
               : 1.0f;
}

Bounds ParticleSystem::ParticleBounds() const {
    const Matrix4x4 toWorld = SimulationToWorld();
    if (particles.empty()) {
        return {GetTransform().Position(), Vector3::Zero()};
    }
    Vector3 lo = particles.front().position, hi = lo;
    float size = 0;
    for (const Particle& p : particles) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
        size = std::max(size, p.size);
    }
    Bounds out{toWorld.MultiplyPoint3x4(lo), Vector3::Zero()};
    // A rotated box needs all eight corners, not just two opposite ones. The bits of i pick the
    // high or low side of each axis: 5 takes hi.x, lo.y, hi.z. Corner 0 already seeded the bounds.
    for (int i = 1; i < 8; ++i) {
        out.Encapsulate(
            toWorld.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    // Quads reach half their size (stretched ones more) round their centre; a whole size is enough slack.
    const float reach =
        size * SizeScale() *
        (sizeOverLifetime.enabled ? std::max(1.0f, sizeOverLifetime.size.Max(sizeOverLifetime.sizeMultiplier))
                                  : 1.0f);
    out.size += Vector3{reach, reach, reach} * 2;
    return out;
}

void ParticleSystem::Step(float seconds) {
    // Written as a negation so that a NaN step is refused too.
    if (paused || !(seconds > 0)) {
        return;
    }
    const Motion motion = MotionNow();
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged in
            // this pass. Removal is cheap but does not keep the particles in order.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        Advance(p, seconds, motion);
        ++i;
    }
    // Emission follows the ageing loop because EmitAt already advances newborns by their part of
    // this step; the other way round they would move twice.
    if (playing && emitting) {
        stepLength = seconds;
        stepDone = 0;
        Emission(seconds, motion);
    }
    // A system that ran out of emission ends once its last particle has died.
    if (playing && !emitting && particles.empty()) {
        playing = false;
    }
}

ParticleSystem::Motion ParticleSystem::MotionNow() const {
    const Transform& t = GetTransform();
    Motion m;
    const Vector3 worldGravity{0, -kGravity * main.gravityModifier, 0};
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // The emitter matrix will scale local positions up again, so gravity is divided by the scale
    // first: at scale 2, 9.81 becomes 4.905 locally and 9.81 once more in the world.
    m.gravity = local ? Divide(Quaternion::Inverse(t.Rotation()) * worldGravity, ScaleOf(t, main.scalingMode))
                      : worldGravity;
    m.convertVelocity = velocityOverLifetime.space != main.simulationSpace;
    if (m.convertVelocity) {
        const Matrix4x4 emitter = EmitterMatrix();
        // With local simulation the module's velocity is in world space, so it goes through the
        // inverse; otherwise it goes from the emitter out to the world.
        m.velocityToSimulation = local ? emitter.Inverse() : emitter;
    }
    return m;
}

void ParticleSystem::Advance(Particle& p, float seconds, const Motion& motion) const {
    // This is the exact path under constant gravity, so apart from rounding, two half steps end
    // where one full step does. Position must be updated before velocity for that to hold.
    p.position += p.velocity * seconds + motion.gravity * (0.5f * seconds * seconds);
    p.velocity += motion.gravity * seconds;
    if (velocityOverLifetime.enabled) {
        const VelocityOverLifetimeModule& m = velocityOverLifetime;
        // The particle's own random value stays fixed for life, so it follows one path between two
        // curves instead of jittering each step.
        const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
        Vector3 v{m.x.Evaluate(life, p.random, m.xMultiplier), m.y.Evaluate(life, p.random, m.yMultiplier),
                  m.z.Evaluate(life, p.random, m.zMultiplier)};
        if (motion.convertVelocity) {
            v = motion.velocityToSimulation.MultiplyVector(v);
        }
        p.position += v * seconds;
    }
}

void ParticleSystem::Emission(double seconds, const Motion& motion) {
    double left = seconds;
    // Bursts may have been added since the cycle started.
    burstsFired.resize(emission.bursts.size(), 0);
    if (delayLeft > 0) {
        const double d = std::min(delayLeft, left);
        delayLeft -= d;
        left -= d;
        // The time spent waiting counts as step progress, or particles born after the delay would
        // be given too great an age.
        stepDone += d;
    }
    const double duration = std::max<double>(main.duration, kShortestCycle);
    // Each pass covers the part of the step inside one cycle. With duration 1, cycleTime 0.9 and
    // 0.3 left, the first pass takes 0.1 and a looping system spends 0.2 in the next cycle.
    while (left > 0 && emitting) {
        const double t0 = cycleTime;
        const double segment = std::min(left, duration - t0);
        const double t1 = t0 + segment;
        // What is left of the step after a moment `at` seconds into the cycle.
        auto ageAt = [&](double at) { return static_cast<float>(stepLength - (stepDone + (at - t0))); };
        if (emission.enabled) {
            const double rate =
                std::max(0.0f, emission.rateOverTime.Evaluate(static_cast<float>(t0 / duration), NextRandom(),
                                                              emission.rateOverTimeMultiplier));
            if (rate > 0) {
                // The remainder from earlier steps sets the birth times. With 0.7 carried, rate 10
                // and a segment of 0.25, the count reaches 3.2: three births at 0.03, 0.13 and
                // 0.23 after t0, and 0.2 carried on.
                const double carried = rateCarry;
                rateCarry += rate * segment;
                const double whole = std::floor(rateCarry);
                // An infinite count minus itself would leave NaN in the remainder and spoil later
                // steps, so it falls back to zero.
                rateCarry = std::isfinite(whole) ? rateCarry - whole : 0.0;
                // Births past the cap are dropped: no more are made than fit.
                const int room =
                    std::max(std::max(main.maxParticles, 0) - static_cast<int>(particles.size()), 0);
                // The comparison is made in double, because converting a value too large for an
                // int is undefined.
                const int count = whole < room ? static_cast<int>(whole) : room;
                // The k-th particle is born when the running count passes k.
                for (int k = 1; k <= count; ++k) {
                    EmitAt(1, ageAt(t0 + (k - carried) / rate), motion);
                }
            }
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const Burst& burst = emission.bursts[b];
                while (burst.cycles <= 0 || burstsFired[b] < burst.cycles) {
                    // The least interval keeps the moment moving forward; with endless cycles and
                    // an interval of 0 this loop would never reach its break.
                    const double at = burst.time + burstsFired[b] * std::max(burst.interval, 0.0001f);
                    // The segment includes t0 but not t1, so a burst exactly on the boundary waits
                    // for the next segment and fires once.
                    if (at >= t1 || at >= duration) {
                        break;
                    }
                    // Counted before the probability test, so a failed chance uses up its
                    // repetition. Moments before t0, such as those of a burst added mid-cycle, are
                    // counted but not fired.
                    ++burstsFired[b];
                    if (at >= t0 && NextRandom() < burst.probability) {
                        const int lo = std::min(burst.minCount, burst.maxCount);
                        const int hi = std::max(burst.minCount, burst.maxCount);
                        // The span's float plus one is the float of the span plus one for any count
                        // below 2^24, and stays in range up to the largest.
                        const int span = hi - lo;
                        // Counts 10 to 12 give a span of 2, so the draw times 3 truncates to 0, 1
                        // or 2 with equal chance. The min below catches rounding up on very large
                        // spans.
                        const int pick = static_cast<int>(NextRandom() * (static_cast<float>(span) + 1.0f));
                        EmitAt(lo + std::min(pick, span), ageAt(at), motion);
                    }
                }
            }
        }
        cycleTime = t1;
        stepDone += segment;
        left -= segment;
        if (cycleTime >= duration) {
            if (main.loop) {
                cycleTime = 0;
                // Bursts become due again in the new cycle, while rateCarry is kept so that a
                // partly accumulated particle is not lost at the wrap.
                std::ranges::fill(burstsFired, 0);
            } else {
                cycleTime = duration;
                emitting = false;
            }
        }
    }
}

void ParticleSystem::EmitAt(int count, float ageInStep, const Motion& motion) {
    const Matrix4x4 emitter = EmitterMatrix();
    const float scaleFactor = Average(ScaleOf(GetTransform(), main.scalingMode));
    const int cap = std::max(main.maxParticles, 0);
    const float duration = std::max(main.duration, static_cast<float>(kShortestCycle));
    // Emission moves cycleTime only after a segment is done, so births within one segment read
    // their start curves at the segment's beginning.
    const float at = static_cast<float>(cycleTime) / duration;
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Quaternion shapeRotation = Quaternion::Euler(shape.rotation);
    const Vector3 shapeScale =
        main.scalingMode == ParticleSystemScalingMode::Shape ? GetTransform().LossyScale() : Vector3::One();
    for (int n = 0; n < count && static_cast<int>(particles.size()) < cap; ++n) {
        Particle p;
        p.lifetime = main.startLifetime.Evaluate(at, NextRandom(), main.startLifetimeMultiplier);
        const float speed = main.startSpeed.Evaluate(at, NextRandom(), main.startSpeedMultiplier);
        p.size = main.startSize.Evaluate(at, NextRandom(), main.startSizeMultiplier);
        p.rotation = main.startRotation.Evaluate(at, NextRandom(), main.startRotationMultiplier);
        p.color = main.startColor.Evaluate(at, NextRandom());
        p.random = NextRandom();

        Vector3 position = Vector3::Zero();
        Vector3 direction = Vector3::Forward();
        if (shape.enabled) {
            const float arc = std::clamp(shape.arc, 0.0f, 360.0f) * kDegToRad;
            const float phi = arc * NextRandom();
            const Vector3 around{std::cos(phi), std::sin(phi), 0};
            const float inner = 1 - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
            switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // Uniform z covers a sphere's surface evenly; a uniform angle from the pole would
                // crowd particles there.
                const float z =
                    shape.shapeType == ParticleSystemShapeType::Sphere ? 2 * NextRandom() - 1 : NextRandom();
                const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = {ring * around.x, ring * around.y, z};
                // The cube root spreads particles evenly through the volume: with no inner hollow,
                // a draw of 0.125 gives half the radius, which encloses an eighth of the ball. A
                // thickness of 0 makes f exactly 1, the surface.
                const float f = std::cbrt(inner * inner * inner + (1 - inner * inner * inner) * NextRandom());
                position = direction * (shape.radius * f);
                break;
            }
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                // The square root does the same for a disc's area. With inner at 0.5, draws run
                // from half the radius to the rim.
                const float f = std::sqrt(inner * inner + (1 - inner * inner) * NextRandom());
                position = around * (shape.radius * f);
                if (shape.shapeType == ParticleSystemShapeType::Circle) {
                    direction = around;
                } else {
                    // The tilt grows with distance from the axis, so at angle 25 a particle
                    // halfway out leaves at 12.5 degrees. A zero radius puts every birth at one
                    // point, so the tilt needs its own draw.
                    const float spread = std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad *
                                         (shape.radius > 0 ? f : std::sqrt(NextRandom()));
                    direction = {std::sin(spread) * around.x, std::sin(spread) * around.y, std::cos(spread)};
                }
                break;
            }
            case ParticleSystemShapeType::Box:
                // Braced values are evaluated left to right, which fixes which draw goes to which
                // axis.
                position = {(NextRandom() - 0.5f) * shape.scale.x, (NextRandom() - 0.5f) * shape.scale.y,
                            (NextRandom() - 0.5f) * shape.scale.z};
                break;
            case ParticleSystemShapeType::Edge:
                position = {(2 * NextRandom() - 1) * shape.radius, 0, 0};
                direction = Vector3::Up();
                break;
            }
            position = shapeRotation * position + shape.position;
            direction = shapeRotation * direction;
        }
        position = Vector3::Scale(position, shapeScale);
        if (local) {
            p.position = position;
            p.velocity = direction * speed;
        } else {
            // Converted once at birth, so later moves of the emitter leave the particle where it
            // is.
            p.position = emitter.MultiplyPoint3x4(position);
            p.velocity = emitter.MultiplyVector(direction) * speed;
            p.size *= scaleFactor;
        }
        // A particle whose whole life fits before the end of the step is dropped: with lifetime
        // 0.01 and age 0.02 it has already died. It still uses up one of the count.
        if (!(p.lifetime > 0) || ageInStep >= p.lifetime) {
            continue;
        }
        // Moving each newborn by its own age spreads a step's births along their paths instead of
        // bunching them at the emitter.
        if (ageInStep > 0) {
            p.age = ageInStep;
            Advance(p, ageInStep, motion);
        }
        particles.push_back(p);
    }
}

} // namespace Engine
