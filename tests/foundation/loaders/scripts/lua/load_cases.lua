local Kit = require "Kit"
local F = Quern.LoaderFactory
local Mode = Quern.LoaderMode
local T = {}

T["a sync load calls the script back before it returns"] = function()
    local calls = {}
    local loader = F.LoadFile("Text/Hello.txt", Mode.Sync, function(ok, l) calls[#calls + 1] = {ok, l} end)
    Kit.eq(#calls, 1, "calls before return")
    Kit.eq(calls[1][1], true, "isOk")
    Kit.ok(rawequal(calls[1][2], loader), "the callback gets the loader that is returned")
    Kit.eq(loader.Url, "text/hello.txt", "url")
    Kit.eq(loader.ResultObject.name, "hello.txt", "result")
    Kit.ok(rawequal(loader.AsyncResult, loader.ResultObject), "AsyncResult")
    Kit.eq(loader.AsyncMessage, nil, "AsyncMessage")
    Kit.eq(loader.IsSuccess, true, "IsSuccess")
    Kit.eq(loader.Progress, 1, "Progress")
    Kit.eq(loader.RefCount, 1, "RefCount")
    Kit.ok(loader.FinishUsedTime >= 0, "FinishUsedTime")
end

T["an async load completes later and calls a method with its table"] = function()
    local host = {hits = 0}
    function host:OnLoaded(ok, l)
        self.hits = self.hits + 1
        self.ok, self.loader = ok, l
    end
    local loader = F.LoadObject("ui/panel.prefab", Mode.Async, Quern.LoaderDelgate(host.OnLoaded, host))
    Kit.eq(host.hits, 0, "calls before the frames")
    Kit.eq(loader.IsCompleted, false, "IsCompleted at once")
    return 10, function()
        Kit.eq(host.hits, 1, "calls")
        Kit.eq(host.ok, true, "isOk")
        Kit.ok(rawequal(host.loader, loader), "the loader")
        Kit.eq(loader.Progress, 1, "Progress")
        local instance = loader.Asset
        Kit.ok(instance ~= nil, "instance")
        Kit.ok(rawequal(loader.Asset, instance), "the same instance on every read")
        local holder = Engine.GameObject.New("Holder")
        local clone = loader:GetClone(holder.transform)
        Kit.ok(rawequal(clone.transform.parent, holder.transform), "clone under its parent")
        local loose = loader:GetClone()
        Kit.eq(loose.transform.parent, nil, "clone without parent")
        Kit.ok(not rawequal(loose, instance), "clones are new objects")
        -- Each kind keeps its own loader; the callback of a completed loader runs at once.
        local again
        local file = F.LoadFile("ui/panel.prefab", Mode.Async, function(ok) again = ok end)
        Kit.eq(again, true, "completed file loader calls back at once")
        Kit.ok(not rawequal(file, loader), "file and object loaders differ")
        loader:Dispose()
        Kit.eq(loader.IsDisposed, true, "IsDisposed")
        return 1, function()
            Kit.eq(Engine.GameObject.Find("Holder").transform.childCount, 0, "clone destroyed with its loader")
            Kit.fails(function() return instance.transform end, "attempt to index transform on a nil value",
                      "instance destroyed with its loader")
        end
    end
end

T["bytes, assets, sub-assets and lists reach the script"] = function()
    local bytes = F.LoadBytes("cur_files_info.txt", 1, nil)
    Kit.eq(type(bytes.ResultObject), "string", "bytes as a string")
    Kit.ok(string.find(bytes.ResultObject, "text/hello.txt.q\r\n", 1, true), "file list content")
    local lines = {}
    F.TraverseLocalFilesTxt(function(line) lines[#lines + 1] = line end)
    Kit.ok(#lines >= 4, "lines walked")
    Kit.eq(lines[#lines], "ui/panel.prefab.q", "last line")
    local scenes = F.GetSceneFile()
    Kit.eq(#scenes, 1, "scene files")
    Kit.eq(scenes[1].Key, "arena", "scene name")
    Kit.eq(scenes[1].Value, "scenes/arena.scene", "scene path")
    local asset = F.LoadAsset("text/notes.txt.q", Mode.Sync, nil)
    Kit.eq(asset.IsSuccess, true, "bundle loader")
    Kit.eq(asset.ResultObject.name, "notes.txt.q", "bundle result")
    local texture = F.LoadTexture("tex/icons.png", Mode.Sync, nil)
    Kit.eq(texture.ResultObject.name, "icons.png", "texture")
    local sprites = F.LoadAtlas("tex/icons.png", Mode.Sync, nil).ResultObject
    Kit.eq(sprites.gem.name, "gem", "sprite by name")
    Kit.eq(sprites.coin.name, "coin", "second sprite")
    local clips = F.LoadAnimClip("anim/walker.anim", Mode.Sync, nil).ResultObject
    Kit.eq(clips.walk.name, "walk", "clip by name")
    Kit.eq(clips.stop.name, "stop", "second clip")
end

T["a scene loads, reports its rate and unloads from the script"] = function()
    Kit.eq(F.GetSceneLoadRate(), 0, "rate before LoadingStart")
    local scene = F.LoadingStart("scenes/arena.scene")
    Kit.eq(F.ScenePath, "scenes/arena.scene", "ScenePath")
    Kit.eq(scene.SceneName, "arena", "SceneName")
    Kit.ok(F.GetSceneLoadRate() < 1, "rate while loading")
    return 30, function()
        Kit.eq(scene.IsSuccess, true, "loaded")
        Kit.eq(F.GetSceneLoadRate(), 1, "rate once loaded")
        Kit.eq(scene.Asset.Url, "scenes/arena.scene", "the scene's file loader")
        Kit.eq(scene.Progress, 1, "Progress")
        Kit.ok(Engine.GameObject.Find("Floor") ~= nil, "scene content")
        Kit.eq(Engine.GameObject.Find("DevOnly"), nil, "editor-only object removed")
        F.SetActiveScene("scenes/arena.scene")
        local unloaded = 0
        F.UnloadSceneAsync(scene, function() unloaded = unloaded + 1 end)
        return 10, function()
            Kit.eq(unloaded, 1, "unload callback")
            Kit.eq(scene.IsDisposed, true, "disposed after the unload")
            Kit.eq(Engine.GameObject.Find("Floor"), nil, "scene content gone")
        end
    end
end

T["a scene loader made by the script loads through Init and Load"] = function()
    local scene = Quern.LoaderScene.New()
    scene:Init(F.Instance, "scenes/arena.scene", Mode.Async)
    Kit.eq(scene.SceneName, "arena", "SceneName after Init")
    Kit.ok(rawequal(scene.factory, F.Instance), "factory")
    scene:Load()
    Kit.eq(scene.IsLoadStarted, true, "IsLoadStarted")
    return 30, function()
        Kit.eq(scene.IsSuccess, true, "loaded")
        local done = false
        scene:UnloadAsync(nil)
        scene:AddCallback(function(ok) done = ok end)
        Kit.eq(done, true, "AddCallback on a completed loader")
        local object = Quern.LoaderObject.New()
        object:Init(F.Instance, "ui/panel.prefab", Mode.Sync)
        object:Load()
        Kit.eq(object.IsSuccess, true, "object loader made by the script")
        Kit.ok(object.Asset ~= nil, "its instance")
    end
end

T["failed loads call back with false"] = function()
    local rows = {
        {"text/missing.txt", Mode.Sync},
        {"text/missing.txt", Mode.Async},
        {"../outside.txt", Mode.Async},
        {"/etc/passwd", Mode.Sync},
    }
    local results = {}
    for i, row in ipairs(rows) do
        local loader = F.LoadFile(row[1], row[2], function(ok, l) results[i] = {ok, l.IsError} end)
        rows[i].loader = loader
    end
    Probe.TakeLog()
    return 10, function()
        for i, row in ipairs(rows) do
            Kit.ok(results[i] ~= nil, row[1] .. " called back")
            Kit.eq(results[i][1], false, row[1] .. " isOk")
            Kit.eq(results[i][2], true, row[1] .. " IsError")
            Kit.eq(row.loader.ResultObject, nil, row[1] .. " result")
        end
        local web = {}
        F.LoadInfoByWebRequest("http://127.0.0.1:1/none", function(...) web = {n = select("#", ...), ...} end)
        return 60, function()
            Kit.eq(web.n, 1, "arguments of a failed web request")
            Kit.eq(web[1], false, "failure flag")
        end
    end
end

T["a throwing callback is logged and the rest of the batch runs"] = function()
    local order = {}
    F.LoadFile("text/notes.txt", Mode.Async, function() order[#order + 1] = "first"; error("callback broke") end)
    F.LoadFile("text/notes.txt", Mode.Async, function(ok) order[#order + 1] = ok end)
    Probe.TakeLog()
    return 10, function()
        Kit.eq(#order, 2, "both callbacks ran")
        Kit.eq(order[2], true, "second callback")
        local log = table.concat(Probe.TakeLog(), "\n")
        Kit.ok(string.find(log, "callback broke", 1, true), "logged: " .. log)
    end
end

return T
