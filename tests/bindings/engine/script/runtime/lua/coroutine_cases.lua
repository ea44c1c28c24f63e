local Kit = require "Kit"
local GameObject, Object, Vector3 = Engine.GameObject, Engine.Object, Engine.Vector3
local Counter, Shade = Test.Counter, Test.Shade
local T = {}

-- Each row returns true once its own checks hold; the table runs once on the main thread and once with
-- every row inside a coroutine of its own.
local rows = {
    {"members read and written", function()
        local go = GameObject.New("members")
        local t = go.transform
        Kit.ok(rawequal(t, go.transform), "same transform")
        Kit.ok(rawequal(t.gameObject, go), "back to the object")
        t.localPosition = Vector3.New(1, 2, 3)
        Kit.eq(t.localPosition, Vector3.New(1, 2, 3), "value type")
        go.name = "renamed"
        Kit.eq(t.name, "renamed", "name through the component")
        local c = Counter.New(1, "l")
        c.Value = 4
        c.label = "m"
        c.Shade = Shade.Bright
        Kit.eq(c.Value + #c.label, 5, "plain object members")
        Kit.ok(rawequal(c.Shade, Shade.Bright), "enumeration member")
        c.marks = {1, 2}
        Kit.eq(#c.marks, 2, "list member")
        Object.DestroyImmediate(go)
        return true
    end, true},
    {"methods with object arguments and results", function()
        local parent, child = GameObject.New("parent"), GameObject.New("child")
        child.transform:SetParent(parent.transform, false)
        Kit.ok(rawequal(parent.transform:GetChild(0), child.transform), "child")
        Kit.ok(rawequal(parent.transform:Find("child"), child.transform), "found")
        Kit.ok(child.transform:IsChildOf(parent.transform), "is child")
        local b = Test.Scene.AddQBehaviour(child)
        Kit.ok(rawequal(b.gameObject, child), "component of the object")
        Kit.ok(rawequal(LuaEngine.LuaHelper.GetType("Engine.GameObject"), GameObject), "class table by name")
        Object.DestroyImmediate(parent)
        return true
    end, true},
    {"statics", function()
        Engine.Time.timeScale = 0.5
        Kit.eq(Engine.Time.timeScale, 0.5, "static property")
        Engine.Time.timeScale = 1
        Counter.Created = 3
        Kit.eq(Counter.Created, 3, "static field")
        Kit.eq(Counter.Greet("co"), "hello co", "static function")
        local go = GameObject.New("static find")
        Kit.ok(rawequal(GameObject.Find("static find"), go), "static with an object result")
        Object.DestroyImmediate(go)
        return true
    end, true},
    {"constructors", function()
        Kit.eq(Counter.New().Value + Counter.New(2).Value + Counter.New(3, "x").Value, 5, "plain")
        Kit.eq(GameObject.New("made").name, "made", "engine object")
        Kit.eq(Test.SubCounter.Greet("sub"), "hello sub", "inherited static")
        Kit.eq(Counter.MakeSub():Twice(), 0, "factory of a subclass")
        Kit.fails(function() Counter.New("x") end, "invalid arguments to ctor method: Test.Counter.New")
        return true
    end, true},
    {"overloads", function()
        local c = Counter.New(0, "o")
        Kit.eq(c:Describe(4) .. c:Describe("x"), "o:4o:x", "by type")
        Kit.fails(function() c:Describe(true) end, "invalid arguments to method: Test.Counter.Describe")
        local go = GameObject.New("overload")
        Object.Destroy(go, 0)
        return true
    end, true},
    {"output parameters", function()
        local ok, doubled = Counter.New():TryDouble(21, nil)
        Kit.eq(ok, true, "result")
        Kit.eq(doubled, 42, "output")
        return true
    end, true},
    {"delegates and events raised during the call", function()
        local c = Counter.New()
        local sum = 0
        local caller, threads = coroutine.running() or "main", {}
        c:Repeat(3, function(i)
            sum = sum + i
            threads[#threads + 1] = coroutine.running() or "main"
        end)
        local seen
        local f = function(v)
            seen = GameObject.New("raised " .. v).transform
            threads[#threads + 1] = coroutine.running() or "main"
        end
        c.Changed = c.Changed + f
        c:Fire(6)
        c.Changed = c.Changed - f
        Kit.eq(sum, 3, "delegate")
        Kit.eq(seen.name, "raised 6", "event handler pushing an object")
        Kit.eq(#threads, 4, "handler calls")
        for _, thread in ipairs(threads) do
            Kit.ok(thread == caller, "a handler runs on the thread of the call that raised it")
        end
        local got
        LuaEngine.LuaHelper.OnCallLuaFunc("text", function(s) got = s end)
        Kit.eq(got, "text", "script function called back")
        Kit.fails(function() c:Repeat(1, function() error("inner") end) end, "inner")
        return true
    end, true},
    {"plain objects keep their identity", function()
        Quernkit.LuaModule.Instance = Quernkit.LuaModule.New()
        local m = Quernkit.LuaModule.Instance
        Kit.ok(rawequal(m, Quernkit.LuaModule.Instance), "same userdata")
        Quernkit.LuaModule.Instance = nil
        return true
    end, true},
    {"a destroyed object", function()
        local go = GameObject.New("destroyed")
        local t = go.transform
        Object.DestroyImmediate(go)
        Kit.eq(GameObject.Find("destroyed"), nil, "pushed as nil")
        Kit.fails(function() return t.position end, "attempt to index position on a nil value")
        Kit.fails(function() go:SetActive(false) end, "SetActive on a nil or destroyed object")
        Kit.eq(tostring(go), "null", "printed")
        return true
    end, true},
    {"struct", function()
        local bytes = struct.pack("<i2s", 7, "hi")
        local n, s, next = struct.unpack("<i2s", bytes)
        Kit.eq(n .. s .. next, "7hi6", "round trip")
        Kit.fails(function() struct.unpack("<i", "") end, "data string too short")
        return true
    end, true},
    {"protocol buffers", function()
        local pb = require "protobuf.c"
        local env = pb._env_new()
        local anchor = pb._gc(env)
        local w = pb._wmessage_new(env, "google.protobuf.FileDescriptorProto")
        pb._wmessage_string(w, "name", "a.proto")
        pb._wmessage_string(pb._wmessage_message(w, "message_type"), "name", "M")
        local bytes = pb._wmessage_buffer_string(w)
        pb._wmessage_delete(w)
        local t = {}
        Kit.eq(pb._decode(env, function(type, raw) return type .. #raw end, t,
            "google.protobuf.FileDescriptorProto", bytes), true, "decoded")
        Kit.eq(t.name, "a.proto", "field")
        Kit.eq(t.message_type[1], "google.protobuf.DescriptorProto3", "callback result")
        Kit.fails(function() pb._wmessage_string(w, "name", "x") end, "userdata 1 is nil")
        Kit.ok(anchor, "anchor")
        return true
    end, true},
}

T["bound calls on the main thread"] = function()
    Kit.table(rows)
end

T["bound calls inside a coroutine"] = function()
    local inside = {}
    for i, row in ipairs(rows) do
        inside[i] = {row[1], function()
            local result = coroutine.wrap(function()
                Kit.ok(coroutine.running(), "runs in a coroutine")
                return row[2]()
            end)()
            return result
        end, row[3], row[4]}
    end
    Kit.table(inside)
end

T["objects cross resume and yield"] = function()
    local go = GameObject.New("crossing")
    local co = coroutine.create(function(obj)
        local back = coroutine.yield(obj.transform)
        return back.gameObject, Counter.New(back.childCount + 2)
    end)
    local ok, t = coroutine.resume(co, go)
    Kit.ok(ok and rawequal(t, go.transform), "yielded the transform")
    local ok2, again, c = coroutine.resume(co, t)
    Kit.ok(ok2 and rawequal(again, go), "returned the object")
    Kit.eq(c.Value, 2, "a plain object made inside")
    Kit.eq(coroutine.status(co), "dead", "finished")
end

T["an error inside a coroutine keeps its text"] = function()
    local c = Counter.New()
    local line
    local ok, err = pcall(coroutine.wrap(function()
        line = debug.getinfo(1, "l").currentline + 1
        c:Add()
    end))
    Kit.eq(ok, false, "failed")
    Kit.eq(err, "coroutine_cases:" .. line .. ": Test.Counter.Add: expected 2 arguments, got 1", "text")
    local co = coroutine.create(function() c:Describe(true) end)
    local ok2, err2 = coroutine.resume(co)
    Kit.eq(ok2, false, "resume reports the failure")
    Kit.ok(string.find(err2, "^coroutine_cases:%d+: invalid arguments to method: Test.Counter.Describe$"), err2)
    Kit.eq(c:Add(2), 2, "the object still works")
end

T["a suspended coroutine across frames while C++ raises a delegate and an event"] = function()
    local c = Counter.New()
    local host = Test.Scene.AddQBehaviour(GameObject.New("host"))
    local target = GameObject.New("target")
    local seen = {}
    local done = false
    coroutine.start(function()
        c.Changed = c.Changed + function(v)
            seen.event = v
            seen.eventThread = coroutine.running()
            seen.eventObject = GameObject.New("from event").transform
        end
        Counter.Later(host, c, target, 9, function(go)
            seen.delegate = go
            seen.delegateThread = coroutine.running()
            seen.delegateName = go.transform.name
        end)
        coroutine.step(2)
        Kit.ok(rawequal(seen.delegate, target), "delegate argument")
        Kit.eq(seen.delegateName, "target", "read in the delegate")
        Kit.eq(seen.event, 9, "event argument")
        Kit.eq(seen.eventObject.name, "from event", "object made in the handler")
        Kit.ok(seen.delegateThread == nil and seen.eventThread == nil, "raised from C++ on the main thread")
        c:Fire(10)
        Kit.eq(seen.event, 10, "raised again from inside the coroutine")
        Kit.ok(seen.eventThread == coroutine.running(), "then on the coroutine")
        done = true
    end)
    Kit.eq(seen.event, nil, "nothing raised yet")
    return 3, function()
        Kit.eq(done, true, "the coroutine finished")
    end
end

T["ten thousand coroutines create, read and destroy objects"] = function()
    collectgarbage()
    local before = collectgarbage("count")
    local suspended = {}
    for i = 1, 10000 do
        local co = coroutine.wrap(function()
            local go = GameObject.New("stress")
            local t = go.transform
            t.localPosition = Vector3.New(i, 0, 0)
            local c = Counter.New(i)
            coroutine.yield()
            local x = t.localPosition.x + c:Add(1) - (i + 1)
            Object.DestroyImmediate(go)
            return x, go
        end)
        co()
        suspended[#suspended + 1] = co
        if #suspended == 100 then
            for k, resume in ipairs(suspended) do
                local x, go = resume()
                if x ~= i - 100 + k or tostring(go) ~= "null" then
                    error("coroutine " .. (i - 100 + k) .. " read " .. tostring(x))
                end
            end
            suspended = {}
        end
    end
    Kit.eq(GameObject.Find("stress"), nil, "every object destroyed")
    suspended = nil
    collectgarbage()
    collectgarbage()
    Kit.ok(collectgarbage("count") < before + 512, "memory back near " .. before .. " KB: " .. collectgarbage("count"))
end

return T
