local Kit = require "Kit"
local Counter = Test.Counter
local T = {}

T["argument count, type and overload rules"] = function()
    local c = Counter.New(5, "n")
    Kit.table {
        {"single signature", function() return c:Add(2) end, 7},
        {"integer parameter truncates toward zero", function() return c:Add(-1.9) end, 6},
        {"number parameter keeps the fraction", function() return c:Half(3) end, 1.5},
        {"one argument too many", function() return c:Add(1, 2) end, nil, "expected 2 arguments, got 3"},
        {"one argument too few", function() return c:Add() end, nil, "expected 2 arguments, got 1"},
        {"numeric string is not a number", function() return c:Add("3") end, nil, "number expected, got string"},
        {"called without the object", function() return c.Add(2) end, nil, "expected 2 arguments, got 1"},
        {"object of another type", function() return Counter.Add(Engine.GameObject.New("g"), 1) end, nil,
         "Counter expected, got Engine.GameObject"},
        {"method on nil", function() return Counter.Add(nil, 1) end, nil, "on a nil or destroyed object"},
        {"first overload by type", function() return c:Describe(4) end, "n:4"},
        {"second overload by type", function() return c:Describe("x") end, "n:x"},
        {"no overload for the type", function() return c:Describe(true) end, nil,
         "invalid arguments to method: Test.Counter.Describe"},
        {"no overload for the count", function() return c:Describe(1, 2) end, nil,
         "invalid arguments to method: Test.Counter.Describe"},
        {"static function", function() return Counter.Greet("you") end, "hello you"},
        {"trailing arguments, several", function() return Counter.Count(1, "a", nil, true) end, 4},
        {"trailing arguments, none", function() return Counter.Count() end, 0},
        {"constructor without arguments", function() return Counter.New().Value end, 0},
        {"constructor overload", function() return Counter.New(3).Value end, 3},
        {"constructor mismatch", function() return Counter.New("x") end, nil,
         "invalid arguments to ctor method: Test.Counter.New"},
        {"only constructor takes no arguments", function() return Quernkit.LuaModule.New(1) end, nil,
         "invalid arguments to ctor method: Quernkit.LuaModule.New"},
        {"exception of the member", function() return c:Fail() end, nil, "counter failed"},
        {"unknown member assignment", function() c.Nope = 1 end, nil, "field or property Nope does not exist"},
    }
end

T["errors name the calling line"] = function()
    local c = Counter.New()
    local err = Kit.fails(function() c:Add() end)
    Kit.ok(string.find(err, "binding_cases:%d+:"), "position in '" .. err .. "'")
end

T["output parameter comes back as an extra result"] = function()
    local c = Counter.New()
    local ok, doubled = c:TryDouble(4, nil)
    Kit.eq(ok, true, "result")
    Kit.eq(doubled, 8, "output")
    Kit.fails(function() c:TryDouble(4) end, "expected 3 arguments, got 2")
end

T["properties, fields and statics"] = function()
    local c = Counter.New(1, "first")
    c.Value = 9
    Kit.eq(c.Value, 9, "property")
    Kit.eq(c.label, "first", "field")
    c.label = "second"
    Kit.eq(c:Describe(0), "second:0", "field after set")
    Counter.Created = 4
    Kit.eq(Counter.Created, 4, "static field")
    Kit.fails(function() c.Value = "x" end, "number expected, got string")
end

T["enumerations"] = function()
    local Shade = Test.Shade
    Kit.ok(rawequal(Shade.IntToEnum(2), Shade.Bright), "IntToEnum gives the member value")
    Kit.eq(tostring(Shade.Dark), "Dark", "printed name")
    Kit.eq(Shade.Mid:ToInt(), 1, "number")
    local c = Counter.New()
    Kit.ok(rawequal(c.Shade, Shade.Mid), "getter")
    c.Shade = Shade.Dark
    Kit.ok(rawequal(c.Shade, Shade.Dark), "setter")
    Kit.fails(function() Shade.Dark = 3 end, "does not exist")
    Kit.fails(function() Shade.IntToEnum("x") end, "expects a number")
end

T["base chain lookups"] = function()
    local s = Counter.MakeSub()
    s:Add(3)
    Kit.eq(s:Twice(), 6, "own method")
    Kit.eq(s.Value, 3, "inherited getter")
    s.Value = 5
    Kit.eq(s:Twice(), 10, "inherited setter")
    Kit.eq(Test.SubCounter.Greet("b"), "hello b", "inherited static")
end

T["plain objects keep their identity"] = function()
    Quernkit.LuaModule.Instance = Quernkit.LuaModule.New()
    local m = Quernkit.LuaModule.Instance
    Kit.ok(rawequal(m, Quernkit.LuaModule.Instance), "same userdata")
    Kit.eq(m:HasLuaScript(""), true, "empty name has a script")
    Kit.eq(Quernkit.LuaModule.LuaBundleFolder, "lua64", "bundle folder")
    Kit.eq(Quernkit.LuaModule.LuaAssetPrefix, "assets/bundleresources/lua64/", "asset prefix")
    Quernkit.LuaModule.Instance = nil
    Kit.eq(Quernkit.LuaModule.Instance, nil, "cleared")
end

return T
