local UI = Quern.UI.UIModule
local M = {}

-- A window table whose list `path` (control-type `code`) asks for cells named Cell1, Cell2, ... and logs
-- each cell event: "index+name" for a cell it created, "index=name" for a cell the list handed back.
function M.New(path, code)
    local w = {}
    w.log = {}
    w.made = 0
    function w:OnCtorEnd(id, ctrl)
        self.ctrl = ctrl
    end
    function w:OnInitEnd()
        self.list = self.ctrl:GetControl(code, path)
        self.ctrl:AddScrollRectOnCellChanged(self.list, function(win, list, cell, index)
            win:OnCell(list, cell, index)
        end)
    end
    function w:OnCell(list, cell, index)
        if cell ~= nil then
            self.log[#self.log + 1] = index .. "=" .. cell.name
            return
        end
        self.made = self.made + 1
        local t = {}
        t.name = "Cell" .. self.made
        UI.CreateUILoopCell("Test/ListCell", t, 100, 100, list)
        list.tempNewCell.name = t.name
        self.log[#self.log + 1] = index .. "+" .. t.name
    end
    -- The events since the last call, space separated.
    function w:Take()
        local s = table.concat(self.log, " ")
        self.log = {}
        return s
    end
    return w
end

return M
