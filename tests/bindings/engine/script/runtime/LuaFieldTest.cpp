/*
 * Compares two ways of exposing the same component fields to scripts: by name through the
 * template-field registration, and by getters and setters declared one by one. FieldProbe uses the
 * first way and VarProbe, which inherits its fields, uses the second. Setup registers the fields,
 * binds both classes and publishes one instance of each as a global. The tests run identical
 * script bodies on both and require the same text back, error messages included, after the class
 * name has been evened out. The last test covers names that cannot be bound.
 */
#include "ScriptFixture.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The numbers are repeated by hand in Bind, so a change here has to be made there too.
enum class ProbeMode { Off = 0, On = 1, Auto = 2 };

// A component whose fields scripts reach through its template-field registration.
class FieldProbe : public Behaviour {
public:
    std::string_view TypeName() const override { return "FieldProbe"; }
    float Scale() const { return scale; }
    // Negative input is stored as 0, so assigning -3 from a script reads back as 0. This lets the
    // cases tell whether an assignment went through the setter or straight to the field.
    void SetScale(float s) { scale = s < 0 ? 0 : s; }

    // The first cases read some of these defaults before writing anything, so changing one means
    // changing its expected text.
    float speed = 1;
    int count = 0;
    bool active = false;
    std::string label = "start";
    ProbeMode mode = ProbeMode::Off;
    Vector3 offset{1, 2, 3};
    Color tint{1, 1, 1, 1};
    Ref<Transform> target;
    // Registered as a template field but left out of the script binding, because scripts have no
    // form for a list of integers. The error test relies on this.
    std::vector<int> steps;

private:
    float scale = 1;
};

// The same fields declared for scripts one by one, as bindings did before they read the registration.
class VarProbe : public FieldProbe {
public:
    std::string_view TypeName() const override { return "VarProbe"; }
};

// Declared accessors work with a plain Transform pointer, so this pair converts to and from the
// Ref that the field holds.
Transform* GetTarget(FieldProbe* self) {
    return self->target.Get();
}
void SetTarget(FieldProbe* self, Transform* t) {
    self->target = t;
}

void RegisterFields() {
    using R = ComponentFieldRegistry;
    R::Type& type = R::RegisterType<FieldProbe>("FieldProbe");
    // Setup runs for every test while the registered type keeps its fields between them; without
    // this return the same names would be added again.
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "speed", &FieldProbe::speed);
    R::AddField(type, "count", &FieldProbe::count);
    R::AddField(type, "active", &FieldProbe::active);
    R::AddField(type, "label", &FieldProbe::label);
    R::AddField(type, "mode", &FieldProbe::mode);
    R::AddField(type, "offset", &FieldProbe::offset);
    R::AddField(type, "tint", &FieldProbe::tint);
    R::AddReference(type, "target", &FieldProbe::target);
    // Goes through the accessor pair instead of a member pointer, which keeps the clamping in
    // SetScale in force for registered access too.
    R::AddAccessors(type, "scale", &FieldProbe::Scale, &FieldProbe::SetScale);
    R::AddField(type, "steps", &FieldProbe::steps);
}

void Bind(LuaState& state) {
    LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("FieldTest");
    r.BeginEnum<ProbeMode>("ProbeMode");
    r.EnumValue("Off", 0);
    r.EnumValue("On", 1);
    r.EnumValue("Auto", 2);
    r.EndEnum();
    r.BeginClass<FieldProbe, Behaviour>("FieldProbe");
    // Only names are given; the type and the access path of each field come from the registration,
    // which must therefore exist already.
    for (const char* name :
         {"speed", "count", "active", "label", "mode", "offset", "tint", "target", "scale"}) {
        r.Field(name);
    }
    r.EndClass();
    // The declared base is Behaviour and not FieldProbe, so scripts cannot reach the field-bound
    // properties by inheritance and the comparison stays between two separate bindings.
    r.BeginClass<VarProbe, Behaviour>("VarProbe");
    r.Var("speed", &LuaGetter<&FieldProbe::speed>, &LuaSetter<&FieldProbe::speed>);
    r.Var("count", &LuaGetter<&FieldProbe::count>, &LuaSetter<&FieldProbe::count>);
    r.Var("active", &LuaGetter<&FieldProbe::active>, &LuaSetter<&FieldProbe::active>);
    r.Var("label", &LuaGetter<&FieldProbe::label>, &LuaSetter<&FieldProbe::label>);
    r.Var("mode", &LuaGetter<&FieldProbe::mode>, &LuaSetter<&FieldProbe::mode>);
    r.Var("offset", &LuaGetter<&FieldProbe::offset>, &LuaSetter<&FieldProbe::offset>);
    r.Var("tint", &LuaGetter<&FieldProbe::tint>, &LuaSetter<&FieldProbe::tint>);
    r.Var("target", &LuaGetter<&GetTarget>, &LuaSetter<&SetTarget>);
    r.Var("scale", &LuaGetter<&FieldProbe::Scale>, &LuaSetter<&FieldProbe::SetScale>);
    r.EndClass();
    r.EndModule();
    r.EndModule();
}

class LuaFieldTest : public ScriptFixture {
protected:
    // The fields must be registered before Bind, which looks them up by name, and both classes
    // must be bound before instances of them are pushed to the script.
    void SetUp() override {
        ScriptFixture::SetUp();
        RegisterFields();
        Bind(*state);
        GameObject& go = GameObject::Create("Probes");
        fields = &go.AddComponent<FieldProbe>();
        vars = &go.AddComponent<VarProbe>();
        LuaPush(state->L(), static_cast<FieldProbe*>(fields));
        lua_setglobal(state->L(), "fieldProbe");
        LuaPush(state->L(), static_cast<VarProbe*>(vars));
        lua_setglobal(state->L(), "varProbe");
    }

    // Runs `body` on `probe` (as `p`): its result as text, or the error it raised.
    std::string Run(const std::string& probe, const std::string& body) {
        // The body runs under pcall so that a refused assignment comes back as text instead of
        // ending the test. The prefix separates the outcomes, and tostring turns a missing result
        // into the word nil, as in "ok: nil".
        std::vector<LuaValue> out =
            state->DoString("local p = " + probe + "\nlocal ok, r = pcall(function() " + body +
                            " end)\nreturn (ok and 'ok: ' or 'error: ') .. tostring(r)");
        return out.empty() || out[0].AsString() == nullptr ? "?" : *out[0].AsString();
    }

    // A result of the twin class as the field-bound class would give it.
    static std::string AsFieldProbe(std::string text) {
        // The loop ends because the replacement text does not itself contain "VarProbe"; 8 is the
        // length of the name being replaced.
        for (size_t at = text.find("VarProbe"); at != std::string::npos; at = text.find("VarProbe")) {
            text.replace(at, 8, "FieldProbe");
        }
        return text;
    }

    FieldProbe* fields = nullptr;
    VarProbe* vars = nullptr;
};

TEST_F(LuaFieldTest, FieldsReadAndWriteAsTheirDeclaredAccessorsDid) {
    // A null `expected` means that the body must raise an error. The wording is not spelled out
    // but still has to match the twin's.
    struct Case {
        const char* body;
        const char* expected;
    };
    // The cases run in order on the same two objects, so each one sees what earlier ones stored.
    // Numbers assigned to the integer field are truncated or limited: 3.7 becomes 3 and -1e300
    // becomes -2147483648.
    const Case cases[] = {
        {"return p.speed", "ok: 1"},
        {"p.speed = 2.5 return p.speed", "ok: 2.5"},
        {"p.speed = 'fast'", nullptr},
        {"p.count = 3.7 return p.count", "ok: 3"},
        {"p.count = -1e300 return p.count", "ok: -2147483648"},
        {"p.active = true return p.active", "ok: true"},
        {"p.active = 1", nullptr},
        {"return p.label", "ok: start"},
        {"p.label = 'moved' return p.label", "ok: moved"},
        {"p.label = nil return #p.label", "ok: 0"},
        {"p.label = 5", nullptr},
        {"p.mode = FieldTest.ProbeMode.Auto return FieldTest.ProbeMode.ToInt(p.mode)", "ok: 2"},
        {"p.mode = 1 return p.mode == FieldTest.ProbeMode.On", "ok: true"},
        {"p.mode = 'On'", nullptr},
        {"local v = p.offset return v.x .. ',' .. v.y .. ',' .. v.z", "ok: 1,2,3"},
        {"p.offset = {x = 4, y = 5, z = 6} local v = p.offset return v.x + v.y + v.z", "ok: 15"},
        {"p.offset = 7", nullptr},
        {"p.tint = {r = 0.5, g = 0, b = 1, a = 0.25} local c = p.tint return c.r + c.a", "ok: 0.75"},
        {"p.tint = 'red'", nullptr},
        {"return p.target", "ok: nil"},
        {"p.target = p.transform return p.target == p.transform", "ok: true"},
        {"p.target = p.transform p.target = nil return p.target", "ok: nil"},
        {"p.target = p.gameObject", nullptr},
        {"p.scale = -3 return p.scale", "ok: 0"},
        {"p.scale = 2 return p.scale", "ok: 2"},
        {"p.scale = {}", nullptr},
    };
    for (const Case& c : cases) {
        const std::string before = AsFieldProbe(Run("varProbe", c.body));
        const std::string now = Run("fieldProbe", c.body);
        EXPECT_EQ(now, before) << c.body;
        if (c.expected != nullptr) {
            EXPECT_EQ(now, c.expected) << c.body;
        } else {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(now.rfind("error: ", 0), 0u) << c.body << ": " << now;
        }
    }
    // The last accepted assignment set nil, and the later attempt with a game object was refused,
    // so the reference must still be empty.
    EXPECT_EQ(fields->target.Get(), nullptr);
    EXPECT_EQ(fields->Scale(), 2) << "a refused assignment keeps the value";
}

TEST_F(LuaFieldTest, AccessorsRefuseOtherComponentsAndDestroyedObjectsAsBefore) {
    // The getter taken out of its class and called on a component of another class.
    const std::string onTransform = "return rawget(rawget(getmetatable(p), 2), 'speed')(p.transform)";
    std::string before = Run("varProbe", onTransform);
    // No name replacement is needed here: the twin's getter is itself written against FieldProbe,
    // so its message already names that class.
    EXPECT_EQ(Run("fieldProbe", onTransform), before);
    EXPECT_NE(before.find("FieldProbe"), std::string::npos) << before;

    // The script globals still refer to both probes after this, which is the situation under test.
    // The C++ pointers must not be used from here on.
    Object::DestroyImmediate(fields);
    Object::DestroyImmediate(vars);
    for (const char* body : {"return p.speed", "p.speed = 2"}) {
        before = AsFieldProbe(Run("varProbe", body));
        EXPECT_EQ(Run("fieldProbe", body), before) << body;
    }
}

TEST_F(LuaFieldTest, RegisteringAFieldTheRegistrationLacksIsAClearError) {
    LuaRegistrar r(*state);
    r.BeginModule("");
    r.BeginModule("FieldTest");
    // Setup has already bound this class; it is opened again here only to have a place in which to
    // attempt the two faulty names.
    r.BeginClass<FieldProbe, Behaviour>("FieldProbe");
    try {
        r.Field("sped");
        // Reached only if no exception was thrown, since a throwing Field call jumps straight to
        // the handler.
        ADD_FAILURE() << "an unknown name registers";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "FieldTest.FieldProbe.sped: the class registers no template field of that name");
    }
    try {
        // Unlike "sped", this name is found in the registration, so the failure comes from the
        // later question of whether the type can be shown to scripts.
        r.Field("steps");
        ADD_FAILURE() << "a field scripts have no form for registers";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "FieldTest.FieldProbe.steps: scripts have no form for the field's type");
    }
    // Both exceptions were caught inside the open class, so the class and its modules still have
    // to be closed in matching order.
    r.EndClass();
    r.EndModule();
    r.EndModule();
}

} // namespace
