-- The main menu's recycling list: 1,000 entries shown by a column of reused cells.
DemoList = DemoList or {}

local TEXT, LIST = 1, 13

function DemoList.Open(menuId)
    DemoList.created = 0
    DemoList.reused = 0
    DemoList.id = Quern.UI.UIModule.CreateUIChild("Demo/MenuList", DemoList, menuId, "", -480, 0, true)
    return menuId
end

function DemoList:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoList:OnInitEnd()
    local c = self.controller
    self.list = c:GetControl(LIST, "List")
    c:AddScrollRectOnCellChanged(self.list, DemoList.OnCell)
    self.list.totalCount = 1000
    self.list:RefillCells(0)
    print("Saltmarch demo: list of " .. self.list.totalCount .. " entries in " .. self.created .. " cells")
end

-- Fills the cell for `index`; without a cell, creates one first.
function DemoList:OnCell(list, cell, index)
    if cell == nil then
        self.created = self.created + 1
        cell = {}
        cell.OnCtorEnd = function(t, id, controller) t.controller = controller end
        Quern.UI.UIModule.CreateUILoopCell("Demo/MenuListCell", cell, 0, 60, list)
    else
        self.reused = self.reused + 1
        if self.reused == 1 or self.reused % 10 == 0 then
            print("Saltmarch demo: list cell reused for entry " .. index .. " (" .. self.created .. " cells made)")
        end
    end
    cell.controller:GetControl(TEXT, "Label").text = "Entry " .. index
end
