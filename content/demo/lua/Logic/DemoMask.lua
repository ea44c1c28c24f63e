-- A badge in the main menu: an ability star larger than its masked frame, clipped to it.
DemoMask = DemoMask or {}

local ABILITY = 28

function DemoMask.Open(parentId)
    DemoMask.id = Quern.UI.UIModule.CreateUIChild("Demo/MenuBadge", DemoMask, parentId, "", 480, 200, true)
end

function DemoMask:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoMask:OnInitEnd()
    local c = self.controller
    c:GetControl(ABILITY, "Star"):SetAbilities5(1, 0.8, 0.6, 0.9, 0.7)
    if c.gameObject:GetComponent("UIMask") ~= nil then
        print("Saltmarch demo: main menu badge clipped by its mask")
    end
end
