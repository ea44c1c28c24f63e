/*
 * Runs particle systems frame by frame, at 1/30 s a frame, and compares counts, positions, sizes
 * and quads with values computed by hand. Most tests use Make, which builds a quiet system and
 * lets a callback add the one behaviour under test before the object is activated. Playing on
 * awake starts with the next frame, so a test calls Frames to move time on, or Emit or Simulate to
 * act at once. The later tests add a camera and a renderer and look at the geometry built from the
 * live particles.
 */
#include "engine/render/ParticleSystem.h"

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderLog.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Engine::ParticleSystem;
using Engine::Vector3;

class ParticleSystemTest : public RenderFixture {
protected:
    // A still, non-looping system that emits nothing by itself: each test adds what it checks. It starts
    // playing when its object is activated, after `configure`.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure,
                         std::string_view name = "Sparks") {
        // The object stays inactive while it is set up. If it were active, the system could begin
        // with the default settings before configure has changed them.
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.loop = false;
        ps.main.duration = 5;
        ps.main.startSpeedMultiplier = 0;
        ps.main.startLifetimeMultiplier = 1;
        ps.emission.rateOverTimeMultiplier = 0;
        ps.shape.enabled = false;
        // Runs after the quiet defaults, so a test can override any of them.
        configure(ps);
        go.SetActive(true);
        return ps;
    }
    static ParticleSystem::Burst Burst(int count, float time = 0) {
        ParticleSystem::Burst b;
        b.time = time;
        // Equal bounds take the randomness out of the count, which lets tests expect an exact
        // number.
        b.minCount = b.maxCount = count;
        return b;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesExactlyItsLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.emission.bursts = {Burst(25)}; });
    EXPECT_FALSE(ps.IsPlaying()) << "playing on awake starts with the frame";
    Frames(1);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 25);
    for (const auto& p : ps.Particles()) {
        EXPECT_EQ(p.position, Vector3::Zero()) << "zero speed: they stay where they were born";
    }
    // Born at the start of the first frame, they are 29/30 s old after 29 frames and gone after 31.
    Frames(28);
    EXPECT_EQ(ps.ParticleCount(), 25);
    EXPECT_TRUE(ps.IsAlive());
    Frames(2);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying()) << "the 5 s cycle still runs";
    // With the 31 frames already run this makes 151, one past the 150 frames of the 5 s cycle.
    Frames(5 * 30 - 30);
    EXPECT_FALSE(ps.IsPlaying()) << "a non-looping cycle ends";
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_TRUE(ps.IsStopped());
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsIntegral) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> rate;
        int frames;
        int expected;
    };
    // Key times run from 0 to 1 and are stretched over the system's duration, not read as seconds.
    auto curve = [](std::vector<float> times, std::vector<float> values) {
        Engine::ClipCurve c;
        c.property = Engine::ClipCurve::Property::Float;
        c.times = std::move(times);
        c.values = std::move(values);
        return c;
    };
    const Case cases[] = {
        {"constant 12 a second for 2 s", [](ParticleSystem& p) { p.emission.rateOverTimeMultiplier = 12; },
         60, 24},
        {"two equal constants",
         [](ParticleSystem& p) {
             p.emission.rateOverTime.mode = Engine::MinMaxCurve::Mode::TwoConstants;
             // A random pick between 3 and 3 is 3; times the multiplier of 2 that is 6 a second,
             // or 18 in 90 frames.
             p.emission.rateOverTime.constantMin = p.emission.rateOverTime.constantMax = 3;
             p.emission.rateOverTimeMultiplier = 2;
         },
         90, 18},
        // 0 to 30 a second over the 5 s duration: after 2 s, 30 / 5 x 2^2 / 2 = 12, less the half frame the
        // rate of each frame's start leaves out.
        {"a rising curve",
         [&](ParticleSystem& p) {
             // Summing the rate at the start of each of the 60 frames gives 6 x (0 + 1 + ... + 59)
             // / 900 = 11.8, so 11 whole particles have been emitted.
             p.emission.rateOverTime.SetCurve(curve({0, 1}, {0, 1}));
             p.emission.rateOverTimeMultiplier = 30;
         },
         60, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            // Far longer than the longest case of 3 s, so no particle dies and the live count
            // equals the number emitted.
            p.main.startLifetimeMultiplier = 100;
            c.rate(p);
        });
        Frames(c.frames);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
        // Removes the system before the next case runs its frames; ps must not be used after this.
        Engine::Object::DestroyImmediate(&ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, GravityAndSpeedFollowTheirClosedForms) {
    struct Case {
        const char* name;
        Engine::ParticleSystemSimulationSpace space;
        Vector3 euler;
    };
    const Case cases[] = {
        {"local space, unturned", Engine::ParticleSystemSimulationSpace::Local, {}},
        {"local space, emitter turned: gravity stays down",
         Engine::ParticleSystemSimulationSpace::Local,
         {30, 45, 0}},
        {"world space", Engine::ParticleSystemSimulationSpace::World, {30, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            p.main.gravityModifier = 0.5f;
            p.main.startSpeedMultiplier = 2;
            p.main.startLifetimeMultiplier = 10;
            p.main.simulationSpace = c.space;
            p.emission.bursts = {Burst(1)};
            // The transform is set before activation, so the particle is born at this place and
            // with this direction.
            p.GetTransform().SetPosition({1, 2, 3});
            p.GetTransform().SetEulerAngles(c.euler);
        });
        Frames(45); // 1.5 s
        ASSERT_EQ(ps.ParticleCount(), 1);
        // Particle positions are in the simulation space. This matrix brings both kinds to world
        // space, so one formula serves all cases.
        const Vector3 world = ps.SimulationToWorld().MultiplyPoint3x4(ps.Particles()[0].position);
        const float t = 1.5f;
        // Speed along the emitter's forward, fall of g t^2 / 2.
        const Vector3 forward = ps.GetTransform().Forward();
        // For the unturned emitter this is (1, 2 - 5.52, 3 + 3), about (1, -3.52, 6).
        const Vector3 expected =
            Vector3{1, 2, 3} + forward * (2 * t) + Vector3{0, -0.5f * 9.81f * 0.5f * t * t, 0};
        // The tolerance is tight on purpose: adding up plain per-frame velocity steps would miss
        // the fall by about 4.905 x 1.5 / 60 = 0.12.
        ExpectNear(world, expected, 1e-3f);
        Engine::Object::DestroyImmediate(&ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, ItsOwnTimeRunsAtTheSimulationSpeedOrUnscaled) {
    ParticleSystem& half = Make([](ParticleSystem& p) { p.main.simulationSpeed = 0.5f; });
    ParticleSystem& unscaled = Make([](ParticleSystem& p) { p.main.useUnscaledTime = true; });
    ParticleSystem& scaled = Make([](ParticleSystem&) {});
    Frames(30);
    // 30 frames are 1 s, which half speed turns into 0.5 s.
    EXPECT_NEAR(half.Time(), 0.5f, 1e-4f);
    EXPECT_NEAR(scaled.Time(), 1, 1e-4f);
    Engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(scaled.Time(), 1, 1e-4f) << "scaled time stands still";
    // Both runs of 30 frames count here, because the zero time scale does not reach this system.
    EXPECT_NEAR(unscaled.Time(), 2, 1e-4f);
    // The time scale is global, so it is put back to normal before the test ends.
    Engine::Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, DelayPrewarmAndTheParticleCap) {
    ParticleSystem& delayed = Make([](ParticleSystem& p) {
        p.main.startDelay = 0.5f;
        p.emission.bursts = {Burst(3)};
    });
    ParticleSystem& capped = Make([](ParticleSystem& p) {
        p.main.maxParticles = 10;
        p.emission.bursts = {Burst(100)};
    });
    ParticleSystem& widest = Make([](ParticleSystem& p) {
        p.main.maxParticles = 10;
        ParticleSystem::Burst b = Burst(0);
        // The range 0 to the largest int holds one value more than an int can count, so choosing a
        // count from it must not overflow. The pick may be small, hence the check for at most 10
        // below.
        b.maxCount = std::numeric_limits<int>::max();
        p.emission.bursts = {b};
    });
    // A rate far past what a step can hold (or than an int counts) fills the system to its cap.
    std::vector<ParticleSystem*> flooded;
    // The first rate still asks for about 1.8e13 particles in one frame, far above the largest
    // int; the second is not finite at all.
    for (float rate : {5.5e14f, INFINITY}) {
        flooded.push_back(&Make([rate](ParticleSystem& p) {
            p.main.maxParticles = 50;
            p.emission.rateOverTimeMultiplier = rate;
        }));
    }
    ParticleSystem& warm = Make([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.prewarm = true;
        p.main.duration = 2;
        // 30 a second living for 1 s settles at 30 particles, and the first frame may add one
        // more.
        p.main.startLifetimeMultiplier = 1;
        p.emission.rateOverTimeMultiplier = 30;
    });
    Frames(1);
    EXPECT_NEAR(warm.ParticleCount(), 31, 1) << "a whole second of particles before the first frame";
    Frames(13);
    EXPECT_EQ(delayed.ParticleCount(), 0);
    // 14 frames (0.47 s) fall short of the 0.5 s delay and 16 (0.53 s) are past it. Particles born
    // in the first frame still have almost half of their 1 s life left, so the capped counts hold.
    Frames(2);
    EXPECT_EQ(delayed.ParticleCount(), 3);
    EXPECT_EQ(capped.ParticleCount(), 10);
    EXPECT_LE(widest.ParticleCount(), 10) << "a burst of any count up to the largest int";
    for (ParticleSystem* p : flooded) {
        EXPECT_EQ(p->ParticleCount(), 50);
    }
}

TEST_F(ParticleSystemTest, PauseStopClearAndSimulate) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.startLifetimeMultiplier = 2;
        p.main.startSpeedMultiplier = 1;
        p.emission.rateOverTimeMultiplier = 30;
    });
    Frames(15);
    // At 30 a second one particle is born each frame, so later counts can be given as this number
    // plus the frames played.
    const int before = ps.ParticleCount();
    const Vector3 where = ps.Particles()[0].position;
    ps.Pause();
    EXPECT_TRUE(ps.IsPaused());
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), before);
    EXPECT_EQ(ps.Particles()[0].position, where) << "frozen";
    ps.Play();
    Frames(5);
    // Just the 5 frames after Play count; the 10 paused ones are not made up for.
    EXPECT_EQ(ps.ParticleCount(), before + 5);

    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    Frames(5);
    EXPECT_EQ(ps.ParticleCount(), before + 5) << "stopped emitting, the particles live on";
    // 65 frames have now passed since Stop, more than the 2 s (60 frames) that the youngest
    // particle lives.
    Frames(60);
    EXPECT_EQ(ps.ParticleCount(), 0);

    ps.Play();
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), 10);
    ps.Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Simulate(1);
    // The fast-forward covers 1 s at 30 a second without any frame being run; the tolerance allows
    // for one particle at the boundary.
    EXPECT_NEAR(ps.ParticleCount(), 30, 1);
    EXPECT_TRUE(ps.IsPaused()) << "a fast-forward leaves it paused";
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);

    ps.Play();
    Frames(3);
    // Unlike Pause, deactivating drops the particles as well as stopping playback.
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0) << "a deactivated system keeps nothing";
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    using S = Engine::ParticleSystemShapeType;
    struct Case {
        S shape;
        std::function<void(const ParticleSystem::Particle&)> check;
    };
    const float r = 2;
    const Case cases[] = {
        {S::Sphere,
         [&](const auto& p) {
             EXPECT_LE(p.position.Magnitude(), r + 1e-4f);
             // A negative dot product would mean a particle heading back towards the centre.
             EXPECT_GE(Vector3::Dot(p.position, p.velocity), 0) << "outwards";
         }},
        {S::Hemisphere,
         [&](const auto& p) {
             EXPECT_LE(p.position.Magnitude(), r + 1e-4f);
             EXPECT_GE(p.position.z, 0);
             EXPECT_GE(p.velocity.z, 0);
         }},
        {S::Cone,
         [&](const auto& p) {
             EXPECT_NEAR(p.position.z, 0, 1e-5f);
             EXPECT_LE(std::hypot(p.position.x, p.position.y), r + 1e-4f);
             // Within 30 degrees of +Z.
             EXPECT_GE(p.velocity.z / p.velocity.Magnitude(), std::cos(30 * 3.14159265f / 180) - 1e-4f);
         }},
        {S::Box,
         [&](const auto& p) {
             // The limits are half of the scale {1, 2, 3} set below; the radius plays no part for
             // a box.
             EXPECT_LE(std::abs(p.position.x), 0.5f);
             EXPECT_LE(std::abs(p.position.y), 1.0f);
             EXPECT_LE(std::abs(p.position.z), 1.5f);
             ExpectNear(p.velocity, {0, 0, 1});
         }},
        {S::Circle,
         [&](const auto& p) {
             EXPECT_NEAR(p.position.z, 0, 1e-5f);
             EXPECT_LE(p.position.Magnitude(), r + 1e-4f);
             EXPECT_NEAR(p.velocity.z, 0, 1e-5f);
             // Half an arc: the upper half of the circle.
             EXPECT_GE(p.position.y, -1e-4f);
         }},
        {S::Edge,
         [&](const auto& p) {
             // The edge runs along X, from minus to plus the radius, and its particles leave along
             // +Y.
             EXPECT_LE(std::abs(p.position.x), r);
             EXPECT_EQ(p.position.y, 0);
             ExpectNear(p.velocity, {0, 1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            p.shape.enabled = true;
            p.shape.shapeType = c.shape;
            p.shape.radius = r;
            p.shape.angle = 30;
            p.shape.arc = c.shape == S::Circle ? 180 : 360;
            // Set for each shape, yet the round shapes are still checked against the plain radius
            // of 2, so a scale that leaked into them could push particles outside.
            p.shape.scale = {1, 2, 3};
            p.main.startSpeedMultiplier = 1;
        });
        // Emits at once with no frame run, so the checks see positions and velocities exactly as
        // they were at birth.
        ps.Emit(200);
        ASSERT_EQ(ps.ParticleCount(), 200);
        for (const auto& p : ps.Particles()) {
            c.check(p);
        }
        Engine::Object::DestroyImmediate(&ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Both systems share this setup, random shape and random size included, so the fixed seed is
    // what makes them agree.
    auto configure = [](ParticleSystem& p) {
        p.shape.enabled = true;
        p.shape.shapeType = Engine::ParticleSystemShapeType::Sphere;
        p.main.randomSeed = 7;
        p.main.startSpeedMultiplier = 1;
        p.main.startSize.mode = Engine::MinMaxCurve::Mode::TwoConstants;
        p.main.startSize.constantMin = 0.5f;
        p.main.startSize.constantMax = 1.5f;
        p.emission.bursts = {Burst(50)};
    };
    ParticleSystem& a = Make(configure, "A");
    ParticleSystem& b = Make(configure, "B");
    Frames(10);
    ASSERT_EQ(a.ParticleCount(), 50);
    ASSERT_EQ(b.ParticleCount(), 50);
    bool sizesDiffer = false;
    for (size_t i = 0; i < 50; ++i) {
        // Exact equality is intended: the same seed taken through the same steps has to give
        // identical floats.
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].size, b.Particles()[i].size);
        EXPECT_GE(a.Particles()[i].size, 0.5f);
        EXPECT_LE(a.Particles()[i].size, 1.5f);
        sizesDiffer = sizesDiffer || a.Particles()[i].size != a.Particles()[0].size;
    }
    // Guards the comparison above, which would also pass if the sizes were not random at all.
    EXPECT_TRUE(sizesDiffer);
    // A restart replays the same particles.
    const Vector3 first = a.Particles()[0].position;
    a.Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    a.Play();
    // As many frames as before the restart, so the particle has the same age when its position is
    // compared.
    Frames(10);
    EXPECT_EQ(a.Particles()[0].position, first);
}

TEST_F(ParticleSystemTest, ScalingModesDecideWhichScaleReachesTheParticles) {
    using M = Engine::ParticleSystemScalingMode;
    struct Case {
        M mode;
        // The world x of a particle born at the edge's end, and the size factor.
        float x;
        float sizeScale;
    };
    // The parent scales by 2 and the object by 3. Hierarchy applies both (6) to place and size,
    // Local just the object's own 3, and Shape uses 6 for the place but leaves the size at 1.
    const Case cases[] = {{M::Hierarchy, 6, 6}, {M::Local, 3, 3}, {M::Shape, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine::GameObject& parent = Engine::GameObject::Create("Parent");
        parent.GetTransform().SetLocalScale({2, 2, 2});
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            // Passing false keeps the local values, so the parent's scale is added on top instead
            // of being cancelled out.
            p.GetTransform().SetParent(&parent.GetTransform(), false);
            p.GetTransform().SetLocalScale({3, 3, 3});
            p.main.scalingMode = c.mode;
            p.shape.enabled = true;
            p.shape.shapeType = Engine::ParticleSystemShapeType::Edge;
            p.shape.radius = 1;
            p.emission.bursts = {Burst(200)};
        });
        Frames(1);
        float far = 0;
        for (const auto& p : ps.Particles()) {
            far = std::max(far, ps.SimulationToWorld().MultiplyPoint3x4(p.position).x);
        }
        // Births are random along the edge, so the farthest of 200 should come within 5 percent of
        // its end, for example 5.7 to 6.3 for an x of 6.
        EXPECT_NEAR(far, c.x, c.x * 0.05f);
        EXPECT_FLOAT_EQ(ps.SizeScale(), c.sizeScale);
        Engine::Object::DestroyImmediate(&parent);
    }
}

// A camera at the origin looking along +Z and a system 10 ahead of it.
class ParticleQuadsTest : public ParticleSystemTest {
protected:
    void SetUp() override {
        ParticleSystemTest::SetUp();
        camera = &MakeCamera("Main");
        material = std::make_shared<Engine::Material>(nullptr);
        material->SetRenderQueue(3000);
    }
    // Call it before running frames, so the renderer is there when the camera draws. The fixture
    // holds the owning reference to the material.
    Engine::ParticleSystemRenderer& RendererOf(ParticleSystem& ps) {
        auto& r = ps.GetGameObject().AddComponent<Engine::ParticleSystemRenderer>();
        r.SetSharedMaterial(material.get());
        return r;
    }
    Engine::Camera* camera = nullptr;
    std::shared_ptr<Engine::Material> material;
};

TEST_F(ParticleQuadsTest, EachParticleIsAQuadInTheTransparentPassOfTheRenderLog) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.GetTransform().SetPosition({0, 0, 10});
        p.main.startSizeMultiplier = 2;
        p.main.startColor = Engine::Color{1, 0.5f, 0, 1};
        p.emission.bursts = {Burst(7)};
    });
    RendererOf(ps);
    Frames(2);
    const auto renders = Engine::RenderLog::RendersOf("Main", Engine::Time::FrameCount());
    ASSERT_EQ(renders.size(), 1u);
    ASSERT_EQ(renders[0]->draws.size(), 1u);
    // 7 particles with 4 vertices and 2 triangles each.
    EXPECT_EQ(renders[0]->draws[0].vertices, 28);
    EXPECT_EQ(renders[0]->draws[0].triangles, 14);

    const auto* g = ps.GetGameObject().GetComponent<Engine::ParticleSystemRenderer>()->DrawnGeometry();
    ASSERT_NE(g, nullptr);
    // Facing the camera: a 2 x 2 square round (0, 0, 10) in the plane z = 10, in the start colour.
    ExpectNear(g->vertices[0].position, {-1, -1, 10});
    ExpectNear(g->vertices[2].position, {1, 1, 10});
    // Half green is 0.5 x 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(g->vertices[0].color, (std::array<std::uint8_t, 4>{255, 128, 0, 255}));
}

TEST_F(ParticleQuadsTest, RenderModesAndOverLifetimeModules) {
    using RM = Engine::ParticleSystemRenderMode;
    Engine::ClipCurve shrink;
    shrink.property = Engine::ClipCurve::Property::Float;
    shrink.times = {0, 1};
    shrink.values = {1, 0};
    Engine::Gradient fade{{0, 1}, {Engine::Color::White(), Engine::Color{0, 0, 0, 0}}};
    ParticleSystem& ps = Make([&](ParticleSystem& p) {
        p.GetTransform().SetPosition({0, 0, 10});
        p.main.startLifetimeMultiplier = 2;
        p.main.startSpeedMultiplier = 3;
        p.main.startSizeMultiplier = 1;
        p.shape.enabled = true;
        p.shape.shapeType = Engine::ParticleSystemShapeType::Cone;
        p.shape.angle = 0;
        // With no angle and no radius the cone shrinks to a single ray, so the particle's place is
        // known exactly.
        p.shape.radius = 0;
        p.shape.rotation = {-90, 0, 0}; // emits up
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.size.SetCurve(shrink);
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.color.SetGradient(fade);
        p.emission.bursts = {Burst(1)};
    });
    auto& r = RendererOf(ps);
    Frames(30); // 1 s: half its life, 3 up
    struct Case {
        RM mode;
        std::function<void(const Engine::RenderGeometry&)> check;
    };
    const Case cases[] = {
        {RM::Billboard,
         [](const auto& g) {
             // Half size: 0.5 across, round (0, 3, 10), half faded.
             ExpectNear(g.vertices[0].position, {-0.25f, 2.75f, 10});
             ExpectNear(g.vertices[2].position, {0.25f, 3.25f, 10});
             for (const std::uint8_t channel : g.vertices[0].color) {
                 // The gradient ends in zero for alpha too, so all four channels are at half.
                 EXPECT_NEAR(channel, 128, 1);
             }
         }},
        {RM::HorizontalBillboard,
         [](const auto& g) {
             for (const auto& v : g.vertices) {
                 EXPECT_NEAR(v.position.y, 3, 1e-4f) << "flat";
             }
             // Lying flat, the quad spans z instead of y: 10 - 0.25 = 9.75.
             ExpectNear(g.vertices[0].position, {-0.25f, 3, 9.75f});
         }},
        {RM::VerticalBillboard,
         [](const auto& g) {
             ExpectNear(g.vertices[0].position, {-0.25f, 2.75f, 10});
             ExpectNear(g.vertices[2].position, {0.25f, 3.25f, 10});
         }},
        {RM::Stretch,
         [](const auto& g) {
             // Along the velocity (up): 2 sizes plus 0.5 x speed 3 = 2.5 long, 0.5 wide.
             EXPECT_NEAR(g.vertices[2].position.y - g.vertices[0].position.y, 2.5f, 1e-4f);
             EXPECT_NEAR(std::abs(g.vertices[3].position.x - g.vertices[0].position.x), 0.5f, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        r.renderMode = c.mode;
        r.lengthScale = 2;
        r.velocityScale = 0.5f;
        // Builds without advancing time, so each mode draws the same particle at the same age.
        const Engine::RenderGeometry* g = r.BuildGeometry(*camera);
        ASSERT_EQ(g->vertices.size(), 4u);
        c.check(*g);
    }
}

TEST_F(ParticleQuadsTest, DistanceSortingDrawsTheFarthestFirst) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.GetTransform().SetPosition({0, 0, 10});
        p.shape.enabled = true;
        p.shape.shapeType = Engine::ParticleSystemShapeType::Box;
        // No width or height and a depth of 8 put the particles on the view axis between z = 6 and
        // z = 14, so distance from the camera is simply z.
        p.shape.scale = {0, 0, 8};
        p.emission.bursts = {Burst(20)};
    });
    auto& r = RendererOf(ps);
    r.sortMode = Engine::ParticleSystemSortMode::Distance;
    Frames(1);
    const Engine::RenderGeometry* g = r.BuildGeometry(*camera);
    ASSERT_EQ(g->vertices.size(), 80u);
    for (size_t q = 1; q < 20; ++q) {
        // Compares the first vertex of neighbouring quads; a quad facing the camera has one z
        // throughout, so a single vertex is enough. Equal depths are allowed.
        EXPECT_GE(g->vertices[4 * (q - 1)].position.z, g->vertices[4 * q].position.z);
    }
}

} // namespace
