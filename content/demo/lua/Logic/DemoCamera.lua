-- The demo's camera: the rig follows the player through a follow node, takes a look from an overview node
-- and comes back; finger 0 orbits it.
DemoCamera = DemoCamera or {}

local Cameras = BrixFramework.BrixCameraManager
local FOLLOW, FREE = 1, 4
DemoCamera.kPlayerId = 1

function DemoCamera.Start()
    Cameras.Init("Cameras/Rig.prefab")
    Cameras.SetModeChangeCallBack(function(from, to)
        print("Saltmarch demo: camera node " .. from .. " -> " .. to)
    end)
    -- The player entity, which the joystick walks (DemoWalk binds it by the same id).
    DemoCamera.player = Quern.Entity.EntityFactory.GetEntity(DemoCamera.kPlayerId)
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
    print("Saltmarch demo: camera follows entity " .. DemoCamera.kPlayerId .. " (" .. DemoCamera.player.name ..
        ") from frame " .. Engine.Time.frameCount)
end

-- Whether the camera's target is `walker`, and how far off the main camera's view direction it stands.
function DemoCamera.ReportTarget(walker)
    local view = Cameras.GetMainCamera().transform
    local to = (walker.transform.position - view.position):Normalize()
    local cosine = math.max(-1, math.min(1, Engine.Vector3.Dot(view.forward, to)))
    print(string.format("Saltmarch demo: camera target is the walking entity %s: %s, %.0f degree(s) off the view",
        walker.name, tostring(DemoCamera.player == walker), math.deg(math.acos(cosine))))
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
