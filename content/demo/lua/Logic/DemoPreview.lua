-- The player in a preview window: a preview rig renders its own copy of the player's model into a texture
-- that the window's image shows, while the preview camera moves along the rig's track; then it pauses.
DemoPreview = DemoPreview or {}

local ModelFactory = Quern.Entity.ModelFactory
local RAW_IMAGE = 6
local kRig = "Models/PreviewRig.prefab"
local kPreviewLayer = "Player2"
local kTrackFrames = 60

function DemoPreview.Open()
    DemoPreview.id = Quern.UI.UIModule.CreateUIWindow("Demo/PreviewWindow", DemoPreview, true, 30)
end

function DemoPreview:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoPreview:OnInitEnd()
    local loader = Quern.LoaderFactory.LoadFile(kRig, Quern.LoaderMode.Sync, nil)
    local rig = loader and loader:GetClone()
    if rig == nil then
        print("Saltmarch demo: preview rig missing")
        return
    end
    DemoPreview.rig = rig
    local camera = LuaEngine.Util.Child(rig, "Track/PreviewCamera")
    -- The rig's camera renders only when the preview asks it to.
    camera:GetComponent("Camera").enabled = false
    local helper = camera:GetComponent("BrixFramework.ModelPreviewHelper")
    DemoPreview.image = self.controller:GetControl(RAW_IMAGE, "Preview")
    helper:ApplyToRawImage(DemoPreview.image.gameObject)
    helper:SetPreviewTrack(0)
    DemoPreview.helper = helper
    local desc = {}
    desc.avatar = "Models/Player"
    desc.body = "Models/PlayerBody"
    desc.weapon = "Models/Sword"
    ModelFactory.CreateModelAll(desc, function(modelId)
        local model = ModelFactory.GetModelObject(modelId)
        model.transform:SetParent(rig.transform, false)
        LuaEngine.Util.SetLayerByNameRecursively(model, kPreviewLayer)
        print("Saltmarch demo: preview shows model " .. model.name)
    end, true)
    DemoPreview.frames = 0
    UpdateBeat:Add(DemoPreview.Tick)
end

function DemoPreview.Tick()
    DemoPreview.frames = DemoPreview.frames + 1
    local texture = DemoPreview.image.texture
    if DemoPreview.frames == 2 and texture ~= nil then
        print(string.format("Saltmarch demo: player preview rendered into a %d x %d texture", texture.width,
            texture.height))
    end
    if DemoPreview.frames < kTrackFrames then
        DemoPreview.helper:MovePreviewTrack(1 / kTrackFrames)
    else
        UpdateBeat:Remove(DemoPreview.Tick)
        DemoPreview.helper:SetPreviewTrack(1)
        DemoPreview.helper:PauseRenderUpdate(true)
        local e = DemoPreview.helper.transform.localEulerAngles
        print(string.format("Saltmarch demo: preview camera at the track's end, yaw %.0f; paused", e.y))
    end
end
