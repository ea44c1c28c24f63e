local Kit = require "Kit"
local F = Quern.LoaderFactory
local Mode = Quern.LoaderMode
local T = {}

local function count(t)
    local n = 0
    for _ in pairs(t) do
        n = n + 1
    end
    return n
end

T["requests of one url share a loader; a sync request gets its own"] = function()
    local a = F.LoadFile("Text/Hello.txt", Mode.Async, nil)
    local b = F.LoadFile("text/hello.txt", Mode.Async, nil)
    Kit.ok(rawequal(a, b), "one async loader")
    Kit.eq(a.RefCount, 2, "RefCount")
    local s = F.LoadFile("text/hello.txt", Mode.Sync, nil)
    Kit.ok(not rawequal(s, a), "sync loader beside the unfinished async one")
    Kit.eq(s.IsCompleted, true, "sync loader completes in the call")
    return 10, function()
        Kit.eq(a.IsSuccess, true, "async loader")
        Kit.ok(rawequal(F.LoadFile("text/hello.txt", Mode.Async, nil), s), "the sync slot wins")
    end
end

T["a released loader is revived before the collection"] = function()
    local loader = F.LoadObject("ui/panel.prefab", Mode.Sync, nil)
    F.ReleaseLoader(loader, false)
    Kit.eq(loader.RefCount, 0, "RefCount")
    Kit.eq(loader.IsReadyDisposed, true, "IsReadyDisposed")
    Kit.eq(loader.IsSuccess, false, "IsSuccess while unused")
    Kit.eq(type(F.Instance.UnUsesLoaders[loader]), "number", "in the unused table")
    F.ReleaseLoader(loader, false)
    Kit.eq(loader.RefCount, -1, "second release lowers the count only")
    local ok
    local again = F.LoadObject("UI/Panel.prefab", Mode.Async, function(isOk) ok = isOk end)
    Kit.ok(rawequal(again, loader), "the same loader")
    Kit.eq(ok, true, "callback at once with its result")
    Kit.eq(loader.IsReadyDisposed, false, "IsReadyDisposed after revival")
    Kit.eq(F.Instance.UnUsesLoaders[loader], nil, "out of the unused table")
end

T["release with gcNow disposes on the next frame"] = function()
    local loader = F.LoadFile("text/notes.txt", Mode.Sync, nil)
    local disposed = 0
    loader.DisposeEvent = loader.DisposeEvent + function() disposed = disposed + 1 end
    F.ReleaseLoader(loader, true)
    Kit.eq(loader.IsDisposed, false, "not at once")
    return 1, function()
        Kit.eq(loader.IsDisposed, true, "IsDisposed")
        Kit.eq(disposed, 1, "DisposeEvent")
        Kit.eq(count(F.Instance.UnUsesLoaders), 0, "unused table emptied")
        local fresh = F.LoadFile("text/notes.txt", Mode.Sync, nil)
        Kit.ok(not rawequal(fresh, loader), "a new loader after disposal")
        Kit.eq(fresh.IsSuccess, true, "new loader")
    end
end

T["cache release, pool removal and the collection from the script"] = function()
    local cached = F.LoadFile("text/hello.txt", Mode.Sync, nil)
    F.CacheReleaseLoader(cached, false)
    Kit.eq(cached.RefCount, 1, "first cache release keeps the reference")
    F.CacheReleaseLoader(cached, false)
    Kit.eq(cached.RefCount, 0, "second one releases")
    F.Instance:DoGarbageCollect()
    Kit.eq(cached.IsDisposed, true, "collected")

    local removed = F.LoadFile("text/notes.txt", Mode.Sync, nil)
    F.RemoveFromPool(removed)
    Kit.ok(not rawequal(F.LoadFile("text/notes.txt", Mode.Sync, nil), removed), "removed from the pool")
    F.RemoveFromPool(nil)

    local forced = F.LoadFile("ui/panel.prefab", Mode.Sync, nil)
    forced:ForceDispose()
    Kit.eq(forced.IsDisposed, true, "ForceDispose")
    local kept = F.LoadFile("ui/panel.prefab", Mode.Sync, nil)
    kept.IsForceNew = true
    kept:Dispose()
    Kit.ok(rawequal(F.LoadFile("ui/panel.prefab", Mode.Sync, nil), kept), "IsForceNew keeps it in the pool")
    kept:Acitve()
    Kit.eq(kept.RefCount, 3, "Acitve counts")
end

T["factory members and the mode enumeration"] = function()
    Kit.ok(rawequal(F.Instance, F.Instance), "one instance")
    local other = F.New()
    Kit.ok(not rawequal(other, F.Instance), "New makes another factory")
    other:Update()
    Kit.eq(other.IsLoadAssetBundle, true, "IsLoadAssetBundle")
    other.IsLoadAssetBundle = false
    Kit.eq(other.IsLoadAssetBundle, false, "IsLoadAssetBundle written")
    F.ScenePath = "scenes/x.scene"
    Kit.eq(F.ScenePath, "scenes/x.scene", "ScenePath")
    F.LastGcTime = 3.5
    Kit.eq(F.LastGcTime, 3.5, "LastGcTime")
    Kit.eq(F.GcIntervalTime, 10, "GcIntervalTime outside a development build")
    Kit.eq(Mode.IntToEnum(1), Mode.Sync, "IntToEnum")
    Kit.eq(Mode.Async:ToInt(), 0, "Async")
    F.SetForceSyncLoad(true)
    local forced = F.LoadFile("text/notes.txt", Mode.Async, nil)
    F.SetForceSyncLoad(false)
    Kit.eq(forced.IsCompleted, true, "forced sync load")
    F.SetBundleForceSyncLoad(false)

    local loader = F.LoadFile("text/hello.txt", Mode.Sync, nil)
    Kit.ok(rawequal(loader.factory, F.Instance), "factory")
    loader.factory = other
    Kit.ok(rawequal(loader.factory, other), "factory written")
    loader.factory = F.Instance
    loader.InitTiming, loader.FinishTiming, loader.LastUsedTime = 1, 3, 7
    Kit.eq(loader.FinishUsedTime, 2, "FinishUsedTime from the written timings")
    Kit.eq(loader.LastUsedTime, 7, "LastUsedTime")
    local seen = {}
    local onDesc = function(text) seen[#seen + 1] = text end
    loader.SetDescEvent = loader.SetDescEvent + onDesc
    loader.Desc = "first"
    loader.SetDescEvent = loader.SetDescEvent - onDesc
    loader.Desc = "second"
    Kit.eq(table.concat(seen, ","), "first", "SetDescEvent")
    Kit.eq(loader.Desc, "second", "Desc")
end

T["wrong arguments raise the binding errors"] = function()
    local loader = F.LoadFile("text/hello.txt", Mode.Sync, nil)
    local scene = Quern.LoaderScene.New()
    local fn = function() end
    Kit.table {
        {"load with too few", function() return F.LoadFile("text/hello.txt") end, nil,
         "Quern.LoaderFactory.LoadFile: expected 3 arguments, got 1"},
        {"load with too many", function() return F.LoadBytes("a", Mode.Sync, nil, 1) end, nil,
         "expected 3 arguments, got 4"},
        {"mode of another type", function() return F.LoadFile("a", "Sync", nil) end, nil,
         "bad argument #2 (LoaderMode expected, got string)"},
        {"callback of another type", function() return F.LoadFile("a", Mode.Sync, 5) end, nil,
         "bad argument #3 (function expected, got number)"},
        {"release without flag", function() F.ReleaseLoader(loader) end, nil, "expected 2 arguments, got 1"},
        {"release of a non-loader", function() F.CacheReleaseLoader("x", true) end, nil,
         "bad argument #1 (LoaderBase expected, got string)"},
        {"clone with a number", function() return loader:GetClone(1) end, nil,
         "invalid arguments to method: Quern.LoaderBase.GetClone"},
        {"clone with two extra", function() return loader:GetClone(nil, nil) end, nil,
         "invalid arguments to method: Quern.LoaderBase.GetClone"},
        {"force dispose with an argument", function() loader:ForceDispose(true) end, nil,
         "expected 1 arguments, got 2"},
        {"object constructor", function() return Quern.LoaderObject.New(1) end, nil,
         "invalid arguments to ctor method: Quern.LoaderObject.New"},
        {"factory constructor", function() return F.New("x") end, nil,
         "invalid arguments to ctor method: Quern.LoaderFactory.New"},
        {"scene init short", function() scene:Init(F.Instance, "a.scene") end, nil, "expected 4 arguments, got 3"},
        {"unload without callback slot", function() scene:UnloadAsync() end, nil, "expected 2 arguments, got 1"},
        {"web request without function", function() F.LoadInfoByWebRequest("http://x") end, nil,
         "expected 2 arguments, got 1"},
        {"read-only property", function() loader.IsCompleted = false end, nil,
         "field or property IsCompleted does not exist"},
        {"event assigned", function() loader.SetDescEvent = fn end, nil,
         "The event 'Quern.LoaderBase.SetDescEvent' can only appear on the left hand side of += or -= " ..
         "when used outside of the type 'Quern.LoaderBase'"},
        {"delegate from a number", function() return Quern.LoaderDelgate(1) end, nil,
         "bad argument #1 (function expected, got number)"},
        {"delegate with a non-table self", function() return Quern.LoaderDelgate(fn, 1) end, nil,
         "bad argument #2 (table expected, got number)"},
        {"no constructor for the base", function() return Quern.LoaderBase.New end, nil},
    }
end

T["callbacks are released after they ran or were dropped"] = function()
    local weak = setmetatable({}, {__mode = "k"})
    local held = {}
    for i = 1, 200 do
        local self = {}
        local fn = function() end
        weak[fn], weak[self] = true, true
        local url = "text/" .. (i % 2 == 0 and "hello" or "notes") .. ".txt"
        local mode = i % 3 == 0 and Mode.Sync or Mode.Async
        local callback = i % 4 == 0 and Quern.LoaderDelgate(fn, self) or fn
        local loader = F.LoadFile(url, mode, callback)
        if i % 5 == 0 then
            F.ReleaseLoader(loader, false)
        else
            held[#held + 1] = loader
        end
    end
    return 10, function()
        for _, loader in ipairs(held) do
            F.ReleaseLoader(loader, false)
        end
        held = nil
        for _ = 1, 4 do
            collectgarbage()
        end
        Kit.eq(count(weak), 0, "script functions and tables still referenced")
    end
end

return T
