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

-- The constructors, the shakes forwarded to the rig and the default node as a script sees them.
function ManagerCases.Surface()
    local out = {}
    local function add(v) out[#out + 1] = tostring(v) end
    add(Cameras.New() ~= nil)
    Cameras.ScreenShake("Shake") -- no rig: nothing
    Cameras.ReleaseScreenShake()
    Cameras.Init("Cameras/Rig.prefab")
    local shaker = Cameras.CameraGrp.shakeGo
    Cameras.ScreenShake("Shake")
    local animator = shaker:GetComponent("Animator")
    add(animator ~= nil and animator.runtimeAnimatorController ~= nil)
    Cameras.ReleaseScreenShake()
    add(animator.runtimeAnimatorController == nil)
    add(Cameras.GetCurNode() == nil)
    Cameras.defaultNode = Cameras.AddControllerNode("Cameras/Free.prefab", 4)
    local node = Cameras.GetCurNode()
    add(node ~= nil and rawequal(node, Cameras.GetCurNode()))
    local Group = BrixFramework.CameraGroup
    local rig = Group.New("Cameras/Rig.prefab")
    add(rig ~= nil and rawequal(Cameras.CameraGrp, rig))
    add(Group.New("Cameras/Missing.prefab") == nil)
    local ok, err = pcall(Group.New)
    add(not ok and string.find(err, "invalid arguments to ctor method: BrixFramework.CameraGroup.New", 1, true) ~= nil)
    return table.concat(out, ",")
end

return ManagerCases
