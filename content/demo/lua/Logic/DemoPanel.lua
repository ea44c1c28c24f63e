-- A picture from the patch server on the main menu, and a window opened with its clip.
DemoPanel = DemoPanel or {}

local IMAGE, UIANI = 4, 18
local kPictureFrames = 600

-- The patch server of the package's version file: a row of names, a row of types, a row of values.
local function PatchServer()
    local rows = {}
    for line in (LuaEngine.Util.GetStreamingAssetsPatchVersion("") or ""):gmatch("[^\r\n]+") do
        rows[#rows + 1] = line
    end
    if #rows < 3 then
        return ""
    end
    local names, values = {}, {}
    for cell in (rows[1] .. "\t"):gmatch("([^\t]*)\t") do
        names[#names + 1] = cell
    end
    for cell in (rows[3] .. "\t"):gmatch("([^\t]*)\t") do
        values[#values + 1] = cell
    end
    for i, name in ipairs(names) do
        if name == "download" then
            return values[i] or ""
        end
    end
    return ""
end

-- The picture: a child of the main menu whose image is filled from the patch server's address.
local Picture = {}

function Picture:OnCtorEnd(id, controller)
    self.controller = controller
end

function Picture:OnInitEnd()
    local c = self.controller
    local image = c:GetControl(IMAGE, "")
    c:SetImageSpriteFromServer(image, PatchServer() .. "/pictures/MenuBanner.png")
    local frames = 0
    local function wait()
        frames = frames + 1
        local sprite = image.sprite
        if sprite ~= nil then
            UpdateBeat:Remove(wait)
            print(string.format("Saltmarch demo: main menu picture %dx%d from the patch server", sprite.rect.width,
                sprite.rect.height))
        elseif frames == kPictureFrames then
            UpdateBeat:Remove(wait)
            print("Saltmarch demo: main menu picture not loaded")
        end
    end
    UpdateBeat:Add(wait)
end

-- The window: its open clip, then its own state "Wave" with a completion function, and the badge's clip.
local Window = {}

function Window:OnCtorEnd(id, controller)
    self.controller = controller
end

function Window:OnInitEnd()
    local c = self.controller
    local badge = c:GetControl(UIANI, "Badge")
    c:AddAniOnFinish(badge, function(_, _, name) print("Saltmarch demo: badge clip " .. name .. " finished") end)
    print("Saltmarch demo: clip window open")
end

function Window:onUIOpenEnd()
    print("Saltmarch demo: window clip ClipPanelIn finished")
    local c = self.controller
    c:startAni("Wave", function() print("Saltmarch demo: window clip Wave finished") end)
    c:GetControl(UIANI, "Badge"):startAni("Pop", false)
end

function Window:OnBadgeEvent()
    print("Saltmarch demo: badge clip event reached the window")
end

-- Opens the window now and puts the picture on the main menu once that is open.
function DemoPanel.Start()
    local id = Quern.UI.UIModule.CreateUIWindow("Demo/ClipPanel", Window, false, 20)
    Quern.UI.UIModule.SetUIVisible(id, true)
    local function waitForMenu()
        if MainMenu.controller ~= nil and MainMenu.id ~= nil then
            UpdateBeat:Remove(waitForMenu)
            Quern.UI.UIModule.CreateUIChild("Demo/MenuPicture", Picture, MainMenu.id, "", 0, 200, true)
        end
    end
    UpdateBeat:Add(waitForMenu)
end
