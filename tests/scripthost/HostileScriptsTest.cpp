/*
 * Runs small Lua chunks that misuse the bindings and checks that each ends as its table row says.
 * A case starts the scripts, creates a button, runs the prelude and then its own chunk. The
 * prelude leaves its objects in Lua globals, which is how the separately run chunk reaches them.
 * Afterwards a frame is run and one more expression evaluated, to show that the state survived
 * whatever the chunk did.
 */
#include "engine/core/PlayerLoop.h"
#include "engine/ui/widgets/Button.h"
#include "util/ScriptRootFixture.h"

#include <gtest/gtest.h>

// Scripts that try to crash the client through the binding layer: each case is a chunk run in the game's
// script state that must either finish or fail with a script error containing the expected text.

namespace {

struct HostileCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    const char* chunk;
    const char* error; // null: the chunk finishes
};

// Destroyed objects and handles, made once per case.
constexpr const char* kPrelude = R"(
local GameObject, Object = Engine.GameObject, Engine.Object
deadObject = GameObject.New("dead")
deadTransform = deadObject.transform
Object.DestroyImmediate(deadObject)
liveObject = GameObject.New("live")
button = GameObject.Find("button"):GetComponent("Button")
)";

// Every function of every class (not the static libraries) called with nil, a destroyed object and a
// destroyed component as its first argument, followed by 0 to 6 arguments of each kind.
constexpr const char* kSweep = R"(
local seen, calls = {}, 0
local selves = {nil, deadObject, deadTransform}
local fillers = {{}, {0}, {""}, {false}, {{}}, {deadObject}}
local function call(fn, first, filler, n)
    local args = {first}
    for i = 2, n do args[i] = filler[1] end
    pcall(fn, unpack(args, 1, n))
    calls = calls + 1
end
local function sweep(t)
    if seen[t] then return end
    seen[t] = true
    local isClass = type(rawget(t, 1)) == "userdata" and rawget(t, "__index") ~= nil
    for k, v in pairs(t) do
        if type(k) == "string" and k:sub(1, 2) ~= "__" then
            if type(v) == "table" then
                sweep(v)
            elseif isClass and type(v) == "function" then
                for s = 1, 3 do
                    for _, filler in ipairs(fillers) do
                        for n = 1, 7 do call(v, selves[s], filler, n) end
                    end
                end
            end
        end
    end
end
for _, root in ipairs({Engine, Quern, Quernkit, LuaEngine, BrixFramework, GamePlay, RillSDK, TouchKit}) do
    sweep(root)
end
assert(calls > 1000, "swept " .. calls)
)";

// The sweep row expects no error because its calls go through pcall; only its closing assert can
// fail it, when too little was reached. One function gets 3 selves x 6 fillers x 7 lengths = 126
// calls, so 8 functions make 1008 and pass the limit of 1000. Fillers are wrapped in tables
// because a bare nil would end the ipairs loop, and unpack gets an explicit length so that nil
// arguments still count. The ForeignUserdata rows put GameObject's metatable on a plain userdata,
// so a check of the metatable alone would be fooled.
const HostileCase kCases[] = {
    {"MethodOnNilObject", "Engine.Transform.SetParent(nil, nil)",
     "attempt to call SetParent on a nil or destroyed object"},
    {"MethodOnDestroyedComponent", "deadTransform:SetParent(nil)",
     "attempt to call SetParent on a nil or destroyed object"},
    {"MethodOnDestroyedObject", "deadObject:GetComponent('Transform')",
     "attempt to call GetComponent on a nil or destroyed object"},
    {"MemberMethodOnDestroyedObject", "deadObject:SetActive(true)",
     "attempt to call SetActive on a nil or destroyed object"},
    {"OverloadOnDestroyedComponent", "deadTransform:SetParent(liveObject.transform, true)",
     "attempt to call SetParent on a nil or destroyed object"},
    {"GetterOnDestroyedObject", "return deadTransform.position", "attempt to index position on a nil value"},
    {"SetterOnDestroyedObject", "deadTransform.parent = nil", "attempt to index parent on a nil value"},
    {"DestroyTwice", "Engine.Object.Destroy(deadObject) Engine.Object.DestroyImmediate(nil)", nullptr},
    {"EveryMethodWithNilAndDestroyedObjects", kSweep, nullptr},

    {"ForeignUserdataProperty",
     "local u = newproxy(true) debug.setmetatable(u, getmetatable(liveObject)) return u.name",
     "Object expected, got userdata"},
    {"ForeignUserdataAssignment",
     "local u = newproxy(true) debug.setmetatable(u, getmetatable(liveObject)) u.tag = 'x'",
     "GameObject expected, got userdata"},
    {"ForeignUserdataMethod",
     "local u = newproxy(true) debug.setmetatable(u, getmetatable(liveObject)) u:SetActive(false)",
     "GameObject expected, got userdata"},
    {"ForeignUserdataPrintedComparedCollected",
     "local u = newproxy(true) debug.setmetatable(u, getmetatable(liveObject))"
     " assert(tostring(u) == 'userdata') assert(u ~= liveObject) u = nil collectgarbage() collectgarbage()",
     nullptr},
    {"EnumerationValueAsObject",
     "local e = Engine.RenderMode.ScreenSpaceOverlay debug.setmetatable(e, getmetatable(liveObject)) return "
     "e.name",
     "Object expected, got Engine.RenderMode"},
    {"ComponentAsObject",
     "local t = liveObject.transform debug.setmetatable(t, getmetatable(liveObject)) return t.activeSelf",
     "GameObject expected, got"},

    {"CallMethodRecursion",
     "Game = {Again = function() return LuaEngine.Util.CallMethod('Game', 'Again') end} Game.Again()",
     "stack overflow"},
    {"CallMethodRecursionInCoroutine",
     "Game = {Again = function() return LuaEngine.Util.CallMethod('Game', 'Again') end}"
     " local ok, err = coroutine.resume(coroutine.create(Game.Again)) assert(not ok) error(err)",
     "stack overflow"},
    {"ListenerRecursion",
     "button.onClick:AddListener(function() button.onClick:Invoke() end) button.onClick:Invoke()",
     "stack overflow"},

    {"HugeStrings",
     "local s = string.rep('x', 16 * 1024 * 1024)"
     " assert(Engine.GameObject.Find(s) == nil) assert(liveObject:GetComponent(s) == nil)"
     " liveObject.name = s assert(#liveObject.name == #s)"
     " assert(not pcall(function() liveObject[s] = 1 end))"
     " assert(not pcall(function() return liveObject.transform:Find(s):GetChild(0) end))",
     nullptr},

    {"ErrorInListenerCalledFromCpp",
     "button.onClick:AddListener(function() error('listener failed') end) button:Press()", "listener failed"},
    {"ErrorRaisedThroughNestedCalls",
     "Game = {Fail = function() error('deep failure') end} LuaEngine.Util.CallMethod('Game', 'Fail')",
     "deep failure"},

    {"DestroyedObjectInCoroutine",
     "local ok, err = coroutine.resume(coroutine.create(function() deadObject:SetActive(true) end))"
     " assert(not ok) error(err)",
     "SetActive on a nil or destroyed object"},
    {"YieldAcrossBoundCall",
     "Game = {Pause = function() coroutine.yield(1) end}"
     " local ok, err = coroutine.resume(coroutine.create(function() LuaEngine.Util.CallMethod('Game', "
     "'Pause') end))"
     " assert(not ok) error(err)",
     "yield"},
    {"ObjectDestroyedDuringCoroutine",
     "local go = Engine.GameObject.New('brief') local co = coroutine.create(function(o)"
     " coroutine.yield() return o.transform end) coroutine.resume(co, go) Engine.Object.DestroyImmediate(go)"
     " local ok, err = coroutine.resume(co) assert(not ok) error(err)",
     "attempt to index transform on a nil value"},
};

// WithParamInterface adds GetParam to the ordinary script fixture, which therefore needs no
// parameterised base of its own.
class HostileScripts : public ScriptRootFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileScripts, FailCleanly) {
    StartScripts();
    // Has to exist before the prelude, which looks the button up by name and uses the result at
    // once. The prelude runs outside the try block, so an error in it fails the case whatever the
    // row expects.
    Engine::GameObject::Create("button").AddComponent<Engine::Button>();
    Run(kPrelude);
    const HostileCase& c = GetParam();
    // Both endings are held against the same row: finishing requires a null error, throwing
    // requires a text. An error inside a coroutine does not get here by itself, since
    // coroutine.resume returns it as a value; those rows check that resume failed and raise the
    // message again with error(err).
    try {
        Run(c.chunk);
        EXPECT_EQ(c.error, nullptr) << "the chunk finished";
    } catch (const Engine::LuaException& e) {
        // Must come before the search below, which cannot take a null text. It also leaves the
        // test body on failure, so the state check at the end is skipped for a row that should
        // have finished.
        ASSERT_NE(c.error, nullptr) << e.what();
        // A substring is enough, so rows can leave out what Lua adds around the message or the
        // part that varies, as in "GameObject expected, got".
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // A whole frame and a new evaluation bring out damage that the chunk left behind without
    // raising an error. The expression asks only whether the name is there, because chunks may
    // change it: HugeStrings leaves a name of 16 MiB.
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(Text("liveObject.name ~= nil"), "true") << "the state still runs scripts";
}

// The lambda gives names such as Binding/HostileScripts.FailCleanly/DestroyTwice; without it gtest
// would number the cases, and adding a row would shift the numbers.
INSTANTIATE_TEST_SUITE_P(Binding, HostileScripts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

} // namespace
