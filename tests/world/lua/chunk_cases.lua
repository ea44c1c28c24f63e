local Kit = require "Kit"
local Loader = BrixFramework.DynamicWorld.DynamicLoader
local T = {}

local function walker(x, z)
    local go = Engine.GameObject.New("Walker")
    go.transform.position = Engine.Vector3.New(x, 0, z)
    return go.transform
end

T["scripts preload the ring, read the ratio and stop keeping the near block"] = function()
    Kit.eq(Loader.PreLoadingChunkNumTarget, 3, "default target")
    Loader.PreLoadingChunkNumTarget = 2
    Loader.SetChunkSize(70, 70)
    local loader = Loader.GetDynamicLoader()
    Kit.ok(loader == Loader.GetDynamicLoader(), "one instance, equal from scripts")
    loader:SetFollowTarget(walker(100, 100))
    Kit.eq(loader:getPreloadingRatio(), 0, "nothing loaded yet")
    return 120, function()
        Kit.eq(loader:getPreloadingRatio(), 1, "preloaded")
        Kit.eq(Probe.ActiveChunks(), 9, "the whole ring")
        Loader.StopDynamicLoader(true)
        return 2, function()
            Kit.eq(Probe.ActiveChunks(), 0, "the near block waits inactive, the rest is gone")
            Loader.DestroyDynamicLoader()
            Loader.StopDynamicLoader(false)
        end
    end
end

T["a larger chunk size puts the same spot in other chunks"] = function()
    Loader.SetChunkSize(140, 140)
    local loader = Loader.GetDynamicLoader()
    loader:SetFollowTarget(walker(100, 100)) -- chunk (1, 1): ring 0..2 x 0..2, chunk 0_0 damaged
    return 120, function()
        Kit.eq(Probe.ActiveChunks(), 8, "eight of the ring")
        loader:ReleaseAllChunks(false)
        return 2, function() Kit.eq(Probe.ActiveChunks(), 0, "released") end
    end
end

return T
