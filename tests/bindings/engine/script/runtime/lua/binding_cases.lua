local Kit = require "Kit"
local Counter = Test.Counter
local T = {}

T["argument count, type and overload rules"] = function()
    local c = Counter.New(5, "n")
    Kit.table {
        {"single signature", function() return c:Add(2) end, 7},
        {"integer parameter truncates toward zero", function() return c:Add(-1.9) end, 6},
        {"number parameter keeps the fraction", function() return c:Half(3) end, 1.5},
        {"integer parameter clamps above", function() return Counter.New():Add(1e300) end, 2147483647},
        {"integer parameter clamps below", function() return Counter.New():Add(-math.huge) end, -2147483648},
        {"integer parameter takes NaN as 0", function() return Counter.New(4):Add(0 / 0) end, 4},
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

T["static functions of numbers"] = function()
    Kit.table {
        {"numbers", function() return Counter.Mix(1, 0.5, 3) end, 2.5},
        {"integer parameter truncates toward zero", function() return Counter.Mix(-1.9, 0, 0) end, -1},
        {"numeric string is not a number", function() return Counter.Mix(1, "2", 3) end, nil,
         "bad argument #2 (number expected, got string)"},
        {"nil is not a number", function() return Counter.Mix(1, 2, nil) end, nil, "number expected, got nil"},
        {"one argument too few", function() return Counter.Mix(1, 2) end, nil, "expected 3 arguments, got 2"},
        {"a trailing nil is one too many", function() return Counter.Mix(1, 2, 3, nil) end, nil,
         "expected 3 arguments, got 4"},
        {"many too many", function() return Counter.Mix(1, 2, 3, 4, 5) end, nil, "expected 3 arguments, got 5"},
        {"another function of the same types reaches its own", function() return Counter.Blend(2, 0.5, 3) end, -2},
        {"and its own checks", function() return Counter.Blend(1, 2) end, nil, "Blend: expected 3 arguments, got 2"},
    }
    Kit.fails(function() Counter.Mix({}, 1, 2) end, "bad argument #1 (number expected, got table)")
    Kit.ok(string.find(Kit.fails(function() Counter.Mix(1) end), "binding_cases:%d+:"), "position of the error")
    -- The stub's unchecked function reads anything as 0 and never fails.
    for i = 1, 2 do
        local name, fn = debug.getupvalue(Counter.Mix, i)
        if name == "unchecked" then
            Kit.eq(fn({}, nil, "x"), 0, "unchecked with garbage")
            Kit.eq(fn(), 0, "unchecked without arguments")
        end
    end
end

T["static functions of strings and numbers"] = function()
    Kit.table {
        {"string and number", function() return Counter.Times("ab", 2) end, "abab"},
        {"string with a zero byte", function() return #Counter.Times("a\0b", 3) end, 9},
        {"nil reads as empty text", function() return Counter.Times(nil, 2) end, ""},
        {"a number is not a string", function() return Counter.Times(12, 2) end, nil,
         "bad argument #1 (string expected, got number)"},
        {"a table is not a string", function() return Counter.Times({}, 2) end, nil, "string expected, got table"},
        {"numeric string is not a number", function() return Counter.Times("a", "2") end, nil,
         "bad argument #2 (number expected, got string)"},
        {"one argument too few", function() return Counter.Times("a") end, nil, "expected 2 arguments, got 1"},
    }
    Kit.ok(string.find(Kit.fails(function() Counter.Times(1, 1) end), "binding_cases:%d+:"),
           "position of the error")
    -- The stub's unchecked function takes what is not text as empty text and never fails.
    for i = 1, 2 do
        local name, fn = debug.getupvalue(Counter.Times, i)
        if name == "unchecked" then
            Kit.eq(fn({}, 2), "", "unchecked with a table")
            Kit.eq(fn(), "", "unchecked without arguments")
        end
    end
end

T["errors name the calling line"] = function()
    local c = Counter.New()
    local err = Kit.fails(function() c:Add() end)
    Kit.ok(string.find(err, "binding_cases:%d+:"), "position in '" .. err .. "'")
    local s = Counter.MakeSub()
    err = Kit.fails(function() s.Nope = 1 end, "field or property Nope does not exist")
    Kit.ok(string.find(err, "binding_cases:%d+:"), "assignment position in '" .. err .. "'")
end

T["optional parameters"] = function()
    Kit.table {
        {"both given", function() return Counter.Tag("a", 2) end, "a/2"},
        {"nil gives none", function() return Counter.Tag(nil, nil) end, "none/none"},
        {"wrong type still fails", function() return Counter.Tag("a", "b") end, nil, "number expected, got string"},
    }
    local seen = {}
    Counter.Report(function(code, text) seen[code:ToInt()] = text == nil and "nil" or text end)
    Kit.eq(seen[0], "one", "delegate argument with a value")
    Kit.eq(seen[1], "nil", "delegate argument without one")
    local c = Counter.New()
    c.sink("given")
    Kit.eq(c.label, "given", "native delegate with a value")
    c.sink(nil)
    Kit.eq(c.label, "none", "native delegate with nil")
    Kit.fails(function() c.sink(3) end, "string expected, got number")
end

T["lists and maps as tables"] = function()
    local c = Counter.New()
    Kit.eq(next(c.marks), nil, "empty list")
    c.marks = {3, 1, 2}
    local m = c.marks
    Kit.eq(#m, 3, "length")
    Kit.eq(m[1] + m[2] * 10 + m[3] * 100, 213, "order")
    m[4] = 9
    Kit.eq(#c.marks, 3, "a read gives a copy")
    c.tally = {a = 1, b = 2}
    local t = c.tally
    Kit.eq(t.a + t.b * 10, 21, "map entries")
    c.tally = {}
    Kit.eq(next(c.tally), nil, "emptied")
    Kit.fails(function() c.marks = {1, "x"} end, "table of matching elements expected")
    Kit.fails(function() c.tally = {a = "x"} end, "table of matching keys and values expected")
    Kit.fails(function() c.tally = {[1] = 2} end, "table of matching keys and values expected")
    Kit.fails(function() c.marks = 5 end, "table expected, got number")
    Kit.eq(#c.marks, 3, "a failed assignment changes nothing")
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

T["instance lookups called with another object check it"] = function()
    local index, newindex = rawget(Counter, "__index"), rawget(Counter, "__newindex")
    local fake = setmetatable({}, Counter)
    Kit.fails(function() return index(fake, "Value") end, "bad argument #1 (Counter expected, got table)")
    Kit.fails(function() newindex(fake, "Value", 1) end, "bad argument #1 (Counter expected, got table)")
    Kit.fails(function() return index(newproxy(true), "Value") end, "Counter expected, got userdata")
    Kit.eq(index(Counter.New(3), "Value"), 3, "an object of the class")
    Kit.eq(index(Counter.MakeSub(), "Value"), 0, "an object of a subclass")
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
    c.Shade = 2.7
    Kit.ok(rawequal(c.Shade, Shade.Bright), "setter from a number")
    Kit.fails(function() c.Shade = Test.Counter.New() end, "Shade expected, got Test.Counter")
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
