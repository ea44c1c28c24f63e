-- Cases driving the camera manager through its script surface; each returns a text the test compares.
local Cameras = BrixFramework.BrixCameraManager
local Types = BrixFramework.CameraControllerNodeType
local ManagerCases = {}

-- Keys, the default node and the switch callback, as a script sees them.
function ManagerCases.Switches()
    local log = {}
    Cameras.Init("Cameras/Rig.prefab")
    Cameras.SetModeChangeCallBack(function(from, to) log[#log + 1] = from .. ">" .. to end)
    local bad = Cameras.AddControllerNode("Cameras/Free.prefab", 9)
    local a = Cameras.AddControllerNode("Cameras/Target.prefab", 1)
    local b = Cameras.AddControllerNode("Cameras/Free.prefab", 4)
    Cameras.defaultNode = a
    Cameras.SwitchToNode(0, 0)
    Cameras.SwitchToNode(0, b)
    Cameras.SwitchToNode(0, b)
    Cameras.SwitchToNode(0, 0)
    local rigParent = Cameras.CameraGrp.groupGo.transform.parent
    return table.concat({bad, a, b, Cameras.defaultNode, table.concat(log, " "),
                         tostring(rigParent == Cameras.GetControlNodeTransform(a)),
                         tostring(Types.FreeTargetController), tostring(Types.IntToEnum(1) == Types.TargetController), Cameras.GetMainCamera().gameObject.name}, ",")
end

-- Masks and clip planes of the main camera.
function ManagerCases.CameraState()
    Cameras.Init("Cameras/Rig.prefab")
    local cam = Cameras.GetMainCamera()
    cam.cullingMask = 0
    Cameras.SetCamerainCullLayers(1, 1, 0)
    local added = cam.cullingMask
    Cameras.SetCamerainCullLayers(0, -1, 0)
    Cameras.SetClipPlane(1, 200)
    Cameras.CameraGrp:SetFov(45)
    return table.concat({added, cam.cullingMask, cam.nearClipPlane, cam.farClipPlane,
                         Cameras.CameraGrp:GetFov()}, ",")
end

return ManagerCases
