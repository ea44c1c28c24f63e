-- A layer over the main menu that shows a spark where a finger lands and a trail that follows a held one.
DemoTouchFx = DemoTouchFx or {}

function DemoTouchFx.Open()
    if DemoTouchFx.id then
        return
    end
    DemoTouchFx.id = Quern.UI.UIModule.CreateUIWindow("Demo/TouchFx", DemoTouchFx, true, 50)
end

function DemoTouchFx:OnCtorEnd(id, controller)
    self.controller = controller
end

-- Reports the sparks made so far (two at most, the oldest reused) and whether the newest shows.
function DemoTouchFx.Report()
    local c = DemoTouchFx.controller
    if not c then
        return
    end
    local root = c.gameObject.transform
    local sparks, showing = 0, 0
    for i = 0, root.childCount - 1 do
        local go = root:GetChild(i).gameObject
        if go.name == "TapSpark(Clone)" then
            sparks = sparks + 1
            if go.activeSelf then
                showing = showing + 1
            end
        end
    end
    print(string.format("Saltmarch demo: touch effects %d spark(s), %d showing", sparks, showing))
end
