-- The demo's camera: the rig follows the player through a follow node, takes a look from an overview node
-- and comes back; finger 0 orbits it.
DemoCamera = DemoCamera or {}

local Cameras = BrixFramework.BrixCameraManager
local FOLLOW, FREE = 1, 4

function DemoCamera.Start()
    Cameras.Init("Cameras/Rig.prefab")
    Cameras.SetModeChangeCallBack(function(from, to)
        print("Saltmarch demo: camera node " .. from .. " -> " .. to)
    end)
    DemoCamera.player = Engine.GameObject.New("Player")
    DemoCamera.follow = Cameras.AddControllerNode("Cameras/PlayerFollow.prefab", FOLLOW)
    DemoCamera.overview = Cameras.AddControllerNode("Cameras/Overview.prefab", FREE)
    Cameras.SetDefaultNode(DemoCamera.follow)
    Cameras.SetTarget(DemoCamera.player, true, 0)
    Cameras.SwitchToNode(0, 0)
    Cameras.SwitchToNode(0, DemoCamera.overview)
    Cameras.SwitchToNode(0.5, 0)
    Cameras.DeactiveAllUnusedNode()
    -- Armed before the orbit takes its finger: a pinch that brings the camera nearer than 16 reports it.
    Cameras.SetMonitorEvent(DemoCamera.follow, DemoCamera.OnZoom, 16, -1)
    Cameras.RegEvent(0)
    print("Saltmarch demo: camera follows the player from frame " .. Engine.Time.frameCount)
end

function DemoCamera.OnZoom(distance, kind)
    if DemoCamera.zoomed == nil then
        print(string.format("Saltmarch demo: pinch zooms the camera in to %.1f", distance))
    end
    DemoCamera.zoomed = distance
end

function DemoCamera.Stop()
    local t = Cameras.GetControlNodeTransform(DemoCamera.follow)
    if t then
        local e = t.eulerAngles
        print(string.format("Saltmarch demo: camera yaw %.0f pitch %.0f", e.y, e.x))
    end
    if DemoCamera.zoomed then
        print(string.format("Saltmarch demo: pinch zoom ends at distance %.1f", DemoCamera.zoomed))
    end
end
