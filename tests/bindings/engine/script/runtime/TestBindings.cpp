/*
 * Registers the Test module, a set of small classes and functions that exercise the kinds of
 * binding scripts rely on: constructors, overloads, properties, fields, delegates, events, enums
 * and inheritance. The free functions here adapt C++ signatures for the registrar or build objects
 * for scripts to receive. Register opens nested modules and classes, and every Begin call is
 * matched by its End in reverse order.
 */
#include "TestBindings.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/QBehaviour.h"
#include "kits/touch/TouchButton.h"

using namespace Engine;

namespace {

// The two Describe wrappers give each overload its own name, so that its address can be a template
// argument without a cast.
std::string DescribeInt(TestCounter* c, int n) {
    return c->Describe(n);
}
std::string DescribeText(TestCounter* c, std::string_view s) {
    return c->Describe(s);
}
// Static functions of numbers and strings, which scripts reach through the twin stub.
double Mix(int a, float b, double c) {
    // Mix and Blend share a signature but differ in result, so a mixed-up call shows: for 2, 3 and
    // 4, Mix gives 14 and Blend gives 2.
    return a + b * c;
}
double Blend(int a, float b, double c) {
    return a * b - c;
}
// Zero or a negative count gives an empty string.
std::string Times(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The static type is the base while the object is a TestSubCounter, so a script reaches Twice only
// if the binding looks at the dynamic type.
std::shared_ptr<TestCounter> MakeSub() {
    return std::make_shared<TestSubCounter>();
}
std::shared_ptr<TestCounter> SharedCounter() {
    return TestCounter::Shared;
}
QBehaviour* AddQBehaviour(GameObject* go) {
    return &go->AddComponent<QBehaviour>();
}
TouchButton* AddTouchButton(GameObject* go) {
    return &go->AddComponent<TouchButton>();
}
// A class the registry does not know.
struct Unbound {
    int value = 0;
};
std::shared_ptr<Unbound> Unregistered() {
    // One object for the whole process, so repeated calls return the same pointer.
    static const auto held = std::make_shared<Unbound>();
    return held;
}

// A frame later, with no script on the call stack: calls `fn` with the object, then raises the event.
Routine RaiseLater(std::shared_ptr<TestCounter> c, Ref<GameObject> go, int v,
                   std::function<void(GameObject*)> fn) {
    // The parameters are taken by value because the coroutine resumes after Later has returned;
    // references to its arguments could dangle by then.
    co_await NextFrame{};
    // Resolved only now, so the callback gets what the reference yields on this frame, not the
    // pointer Later was given.
    fn(go.Get());
    c->Changed.Invoke(v);
}
void Later(Behaviour* host, const std::shared_ptr<TestCounter>& c, GameObject* go, int v,
           const std::function<void(GameObject*)>& fn) {
    host->StartRoutine(RaiseLater(c, Ref<GameObject>(go), v, fn));
}

} // namespace

void TestBindings::Register(LuaState& state) {
    LuaRegistrar r(state);
    // The unnamed outer module is the global table, which is why scripts write Test.Counter.
    r.BeginModule("");
    r.BeginModule("Test");
    r.BeginEnum<TestShade>("Shade");
    r.EnumValue("Dark", 0);
    r.EnumValue("Mid", 1);
    r.EnumValue("Bright", 2);
    r.EndEnum();
    r.BeginClass<TestCounter>("Counter");
    // Accepts no arguments, a start value, or a start value with a label.
    r.Function("New", &LuaNew<TestCounter, LuaCtor<>, LuaCtor<int>, LuaCtor<int, std::string_view>>);
    r.Function("Add", &LuaFunctionOf<&TestCounter::Add>);
    r.Function("Half", &LuaFunctionOf<&TestCounter::Half>);
    // One script name covers both wrappers; the argument's type decides between number and text.
    r.Function("Describe", &LuaOverloads<&DescribeInt, &DescribeText>);
    r.Function("TryDouble", &LuaFunctionOf<&TestCounter::TryDouble>);
    r.Function("Greet", &LuaFunctionOf<&TestCounter::Greet>);
    r.Function("Count", &LuaFunctionOf<&TestCounter::Count>);
    r.Function("Repeat", &LuaFunctionOf<&TestCounter::Repeat>);
    r.Function("Fire", &LuaFunctionOf<&TestCounter::Fire>);
    r.Function("Ask", &LuaFunctionOf<&TestCounter::Ask>);
    r.Function("Fail", &LuaFunctionOf<&TestCounter::Fail>);
    r.Function("MakeSub", &LuaFunctionOf<&MakeSub>);
    r.Function("SharedCounter", &LuaFunctionOf<&SharedCounter>);
    r.Function("Later", &LuaFunctionOf<&Later>);
    // Value and Shade go through accessor methods, while label and Created bind the data members
    // directly.
    r.Var("Value", &LuaGetter<&TestCounter::Value>, &LuaSetter<&TestCounter::SetValue>);
    r.Var("Shade", &LuaGetter<&TestCounter::Shade>, &LuaSetter<&TestCounter::SetShade>);
    r.Var("label", &LuaGetter<&TestCounter::label>, &LuaSetter<&TestCounter::label>);
    r.Var("Created", &LuaGetter<&TestCounter::Created>, &LuaSetter<&TestCounter::Created>);
    r.Function("Tag", &LuaFunctionOf<&TestCounter::Tag>);
    r.Function("Mix", &LuaFunctionOf<&Mix>);
    r.Function("Blend", &LuaFunctionOf<&Blend>);
    r.Function("Times", &LuaFunctionOf<&Times>);
    r.Function("Report", &LuaFunctionOf<&TestCounter::Report>);
    r.Var("marks", &LuaGetter<&TestCounter::marks>, &LuaSetter<&TestCounter::marks>);
    r.Var("tally", &LuaGetter<&TestCounter::tally>, &LuaSetter<&TestCounter::tally>);
    // No setter is given: scripts can fetch and call this delegate, but the binding offers no way
    // to replace it.
    r.Var("sink", &LuaGetter<&TestCounter::sink>, nullptr);
    r.Event("Changed", &LuaEventGetter<&TestCounter::Changed>, &LuaEventSetter<&TestCounter::Changed>);
    r.EndClass();
    r.BeginStaticLib("Scene");
    r.Function("AddQBehaviour", &LuaFunctionOf<&AddQBehaviour>);
    r.Function("AddTouchButton", &LuaFunctionOf<&AddTouchButton>);
    r.Function("Unregistered", &LuaFunctionOf<&Unregistered>);
    r.EndStaticLib();
    // The base is named as the second type, and its own registration comes first, so that
    // inherited members such as Value can be looked up through it.
    r.BeginClass<TestSubCounter, TestCounter>("SubCounter");
    r.Function("Twice", &LuaFunctionOf<&TestSubCounter::Twice>);
    r.EndClass();
    r.EndModule();
    r.EndModule();
}
