-- The name over the player's head: a head-top UI of the window manager that follows the entity's top root.
NamePlate = NamePlate or {}

local TEXT = 1

function NamePlate.Show(entity, name)
    local plate = {}
    plate.name = name
    local meta = {}
    meta.__index = NamePlate
    setmetatable(plate, meta)
    Quern.UI.UIModule.CreateToplogo("Demo/NamePlate", plate, entity, 0, 0.3)
end

function NamePlate:OnCtorEnd(id, controller)
    self.controller = controller
end

function NamePlate:OnInitEnd()
    local label = self.controller:GetControl(TEXT, "TextName")
    label.text = self.name
    print("Saltmarch demo: name plate shows " .. self.name)
    -- Head-top displays share the dynamic root's batch material once its shader has loaded with the
    -- shader bundle; the material then takes the font texture.
    local function Watch()
        local material = label.material
        if material:HasProperty("_TextTex") then
            UpdateBeat:Remove(Watch)
            print("Saltmarch demo: name plate batched with " .. material.name)
        end
    end
    UpdateBeat:Add(Watch)
end
