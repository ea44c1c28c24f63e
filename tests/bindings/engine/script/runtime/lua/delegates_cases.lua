local Kit = require "Kit"
local Counter = Test.Counter
local T = {}

T["delegate constructors"] = function()
    local got = {}
    local owner = {name = "owner"}
    local d = System.Action_int(function(self, n) got = {self, n} end, owner)
    d(5)
    Kit.ok(rawequal(got[1], owner), "table comes first")
    Kit.eq(got[2], 5, "then the argument")
    local f = function() end
    Kit.ok(rawequal(System.Action(f), f), "a delegate without table is its function")
    Kit.fails(function() System.Action_int(5) end, "function expected, got number")
    Kit.fails(function() System.Action_int(f, 3) end, "table expected, got number")
    local pair = {}
    System.Action_float_float(function(a, b) pair = {a, b} end)(1.5, 2)
    Kit.eq(pair[1] + pair[2], 3.5, "two numbers")
end

T["delegate parameters call back into the script"] = function()
    local c = Counter.New()
    local sum = 0
    c:Repeat(4, function(i) sum = sum + i end)
    Kit.eq(sum, 6, "sum of 0..3")
    c:Repeat(2, nil)
    Kit.fails(function() c:Repeat(1, function() error("boom") end) end, "boom")
    Kit.fails(function() c:Ask(function() end) end, "not register")
end

T["events add and remove"] = function()
    local c = Counter.New()
    local calls = {}
    local f = function(v) calls[#calls + 1] = v end
    c.Changed = c.Changed + f
    c.Changed = c.Changed + f
    c:Fire(1)
    Kit.eq(#calls, 2, "both handlers ran")
    c.Changed = c.Changed - f
    c:Fire(2)
    Kit.eq(#calls, 3, "one handler removed")
    c.Changed = c.Changed - f
    c:Fire(3)
    Kit.eq(#calls, 3, "all removed")
    Kit.fails(function() c.Changed = f end,
        "The event 'Test.Counter.Changed' can only appear on the left hand side of += or -= when used outside of the type 'Test.Counter'")
end

T["the destroy event of a behaviour"] = function()
    local go = Engine.GameObject.New("b")
    local b = Test.Scene.AddQBehaviour(go)
    local fired = 0
    b.DestroyEvent = b.DestroyEvent + function() fired = fired + 1 end
    Kit.fails(function() b.DestroyEvent = 1 end,
        "The event 'QBehaviour.DestroyEvent' can only appear on the left hand side of += or -= when used outside of the type 'QBehaviour'")
    Engine.Object.DestroyImmediate(go)
    Kit.eq(fired, 1, "raised on destruction")
end

T["waits for frames"] = function()
    local done = false
    coroutine.start(function()
        coroutine.step(2)
        done = true
    end)
    Kit.eq(done, false, "suspended")
    return 1, function()
        Kit.eq(done, false, "after one frame")
        return 1, function() Kit.eq(done, true, "after two frames") end
    end
end

T["waits for seconds"] = function()
    local done = false
    local co = coroutine.start(function()
        coroutine.wait(0.1)
        done = true
    end)
    local stopped = false
    local other = coroutine.start(function()
        coroutine.step()
        stopped = true
    end)
    coroutine.stop(other)
    return 1, function()
        Kit.eq(done, false, "after one frame")
        return 4, function()
            Kit.eq(done, true, "after 0.1 s")
            Kit.eq(stopped, false, "a stopped coroutine never resumes")
            Kit.ok(type(co) == "thread", "start returns the coroutine")
        end
    end
    end

T["update beats"] = function()
    local n, seen = 0, nil
    local owner = {}
    local fn = function(self, dt) n = n + 1; seen = self end
    UpdateBeat:Add(fn, owner)
    return 2, function()
        UpdateBeat:Remove(fn, owner)
        Kit.eq(n, 2, "two beats")
        Kit.ok(rawequal(seen, owner), "handler table")
    end
end

T["waits outside a coroutine fail"] = function()
    Kit.fails(function() coroutine.wait(1) end, "inside a coroutine")
end

return T
