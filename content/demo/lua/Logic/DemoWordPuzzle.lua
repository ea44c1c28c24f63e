-- A word puzzle window: the characters of a word are shuffled onto drag-and-drop cells, the hint shows
-- the word's beginning, and the puzzle tells whether the cells spell an answer.
DemoWordPuzzle = DemoWordPuzzle or {}

local TEXT = 1
local FONT = "ui/fonts/DejaVuSans.ttf"

function DemoWordPuzzle.Open()
    DemoWordPuzzle.id = Quern.UI.UIModule.CreateUIWindow("Demo/WordPuzzle", DemoWordPuzzle, true, 30)
end

function DemoWordPuzzle:OnCtorEnd(id, controller)
    self.controller = controller
end

function DemoWordPuzzle:OnInitEnd()
    local c = self.controller
    local loader = Quern.LoaderFactory.LoadFile(FONT, Quern.LoaderMode.Sync, nil)
    local font = loader and loader.ResultObject
    if font then
        c:GetControl(TEXT, "Hint").font = font
        for i = 0, 4 do
            c:GetControl(TEXT, "Row/Cell" .. i .. "/Item/Char").font = font
        end
    end
    local puzzle = c.gameObject:GetComponent("WordPuzzleLogic")
    local ok = puzzle:SetQuestion("春夏秋冬", "，四季, 冬秋夏春")
    print("Saltmarch demo: word puzzle set " .. tostring(ok) .. ", solved " .. tostring(puzzle:CheckResult()) ..
        ", cells show " .. puzzle:GetCurrWord())
    puzzle:onShowTips()
    print("Saltmarch demo: word puzzle hint " .. puzzle.hintText.text)
end
