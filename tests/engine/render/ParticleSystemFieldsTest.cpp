/*
 * Loads particle systems from JSON templates and checks both directions: settings read into
 * components, and components stored back as JSON. The first test builds an object from a template
 * that uses the different value forms, checks the fields, then stores and rebuilds it to see that
 * nothing is lost. The second feeds in bad settings twice, once to the validator, which must throw
 * with a message naming the setting, and once to a template, which must still build its object
 * with the default in place.
 */
#include "engine/render/ParticleSystemFields.h"

#include "RenderFixture.h"
#include "engine/assets/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderFieldRegistration.h"

namespace {

using Engine::MinMaxCurve;
using Engine::MinMaxGradient;

class ParticleSystemFieldsTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Templates name components and fields by text, so the render fields are registered before
        // a test instantiates one.
        Engine::RenderFieldRegistration::Register();
    }
};

// Mixes the forms a value can take: a plain constant (startSize), a min and max pair
// (startLifetime), a curve with a multiplier (startSpeed), two colours, a gradient, and a pair of
// curves (size). The object is inactive, so nothing plays while its fields are compared.
const char* const kSparks = R"({"name": "Sparks", "active": false, "components": [
    {"type": "ParticleSystem", "fields": {
        "duration": 2, "loop": false, "startLifetime": {"min": 0.5, "max": 1.5},
        "startSpeed": {"times": [0, 1], "values": [1, 3], "multiplier": 2}, "startSize": 0.25,
        "startColor": {"min": [1, 0, 0, 1], "max": [1, 1, 0, 1]}, "gravityModifier": 0.5,
        "simulationSpace": "World", "scalingMode": "Hierarchy", "maxParticles": 64, "randomSeed": 9,
        "emission": {"rateOverTime": 20, "bursts": [{"time": 0.1, "count": {"min": 2, "max": 4}, "cycles": 3,
                                                     "interval": 0.2}]},
        "shape": {"shapeType": "Hemisphere", "radius": 0.5, "arc": 180},
        "colorOverLifetime": {"enabled": true, "color": {"times": [0, 1], "colors": [[1, 1, 1, 1], [1, 1, 1, 0]]}},
        "sizeOverLifetime": {"enabled": true, "size": {"min": {"times": [0], "values": [1]},
                                                       "max": {"times": [0, 1], "values": [1, 2]}}},
        "velocityOverLifetime": {"enabled": true, "y": 1, "space": "World"}}},
    {"type": "ParticleSystemRenderer", "fields": {"renderMode": "Stretch", "sortMode": "Distance",
                                                  "velocityScale": 0.25}}]})";

TEST_F(ParticleSystemFieldsTest, TemplatesCarryEveryFormAndStoreThemBackTheSame) {
    const Engine::Template source(nlohmann::json::parse(kSparks));
    Engine::GameObject& go = source.Instantiate();
    const auto& ps = *go.GetComponent<Engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(ps.main.duration, 2);
    EXPECT_EQ(ps.main.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
    EXPECT_FLOAT_EQ(ps.main.MaxStartLifetime(), 1.5f);
    EXPECT_EQ(ps.main.startSpeed.mode, MinMaxCurve::Mode::Curve);
    // Halfway along, the curve from 1 to 3 gives 2, and the multiplier of 2 makes it 4.
    EXPECT_FLOAT_EQ(ps.main.startSpeed.Evaluate(0.5f, 0, ps.main.startSpeedMultiplier), 4);
    EXPECT_FLOAT_EQ(ps.main.startSizeMultiplier, 0.25f) << "the constant form is the multiplier";
    EXPECT_EQ(ps.main.startColor.mode, MinMaxGradient::Mode::TwoColors);
    EXPECT_EQ(ps.main.simulationSpace, Engine::ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps.main.scalingMode, Engine::ParticleSystemScalingMode::Hierarchy);
    EXPECT_EQ(ps.main.maxParticles, 64);
    EXPECT_FLOAT_EQ(ps.emission.rateOverTimeMultiplier, 20);
    ASSERT_EQ(ps.emission.bursts.size(), 1u);
    EXPECT_EQ(ps.emission.bursts[0].maxCount, 4);
    EXPECT_EQ(ps.emission.bursts[0].cycles, 3);
    EXPECT_EQ(ps.shape.shapeType, Engine::ParticleSystemShapeType::Hemisphere);
    EXPECT_FLOAT_EQ(ps.shape.angle, 25) << "left out: the default";
    EXPECT_EQ(ps.colorOverLifetime.color.Evaluate(0.5f, 0).a, 0.5f);
    // At the end of life the min curve gives 1 and the max curve 2; the middle argument of 1 picks
    // the max side.
    EXPECT_FLOAT_EQ(ps.sizeOverLifetime.size.Evaluate(1, 1, 1), 2);
    EXPECT_FLOAT_EQ(ps.velocityOverLifetime.yMultiplier, 1);
    const auto& r = *go.GetComponent<Engine::ParticleSystemRenderer>();
    EXPECT_EQ(r.renderMode, Engine::ParticleSystemRenderMode::Stretch);
    EXPECT_EQ(r.sortMode, Engine::ParticleSystemSortMode::Distance);

    // Stored and built again, a copy reads the same.
    const Engine::Template copy(Engine::Template::Store(go));
    Engine::GameObject& again = copy.Instantiate();
    const nlohmann::json first = Engine::Template::Store(go)["components"];
    // Comparing the stored JSON also covers the fields not checked one by one above.
    EXPECT_EQ(Engine::Template::Store(again)["components"], first);
}

TEST_F(ParticleSystemFieldsTest, BadValuesAreRefusedByNameAndSkippedAtRunTime) {
    // Each message is a fragment to be found in the error text, so wording around it may change,
    // but the path to the setting, down to an index such as bursts[0], may not.
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"maxParticles": -1})", "ParticleSystem.maxParticles: max particles is -1; it must be 0 or more"},
        {R"({"startLifetime": {"times": [], "values": []}})",
         "ParticleSystem.startLifetime: a curve has no keys"},
        {R"({"emission": {"bursts": [{"count": -2}]}})",
         "ParticleSystem.emission.bursts[0].count: a burst count"},
        {R"({"emission": {"rate": 3}})", "ParticleSystem.emission: unknown setting \"rate\""},
        {R"({"startColor": {"times": [0, 1], "colors": [[1, 1, 1]]}})", "1 colours for 2 times"},
        {R"({"simulationSpace": "Screen"})", "unknown value \"Screen\" (one of Local, World)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            Engine::ParticleSystemFields::Validate(nlohmann::json::parse(c.fields));
            // Reached when Validate does not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        const Engine::Template bad(nlohmann::json::parse(
            std::string(R"({"name": "Bad", "components": [{"type": "ParticleSystem", "fields": )") +
            c.fields + "}]}"));
        Engine::GameObject& go = bad.Instantiate();
        // In the first case this is the refused -1 itself; in the others it shows that the
        // component is still built with its defaults.
        EXPECT_EQ(go.GetComponent<Engine::ParticleSystem>()->main.maxParticles, 1000) << "the default stays";
    }
}

} // namespace
