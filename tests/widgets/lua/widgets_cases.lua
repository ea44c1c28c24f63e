local Kit = require "Kit"
local T = {}

T["widget components reach scripts as their own classes"] = function()
    local go = Probe.Widgets()
    local classes = {
        {"BulletScreen", BrixFramework.BulletScreen},
        {"NumberKeyboard", Quern.UI.NumberKeyboard},
        {"MsgMovePool", Quern.UI.MsgMovePool},
        {"TextNumberJumper", Quern.UI.TextNumberJumper},
        {"WordPuzzleLogic", GamePlay.WordPuzzleLogic},
        {"ScrollRectLoopVertical", Engine.UI.ScrollRectLoopVertical},
        {"ScrollRectLoopHorizontal", Engine.UI.ScrollRectLoopHorizontal},
    }
    for _, entry in ipairs(classes) do
        local c = go:GetComponent(entry[1])
        Kit.ok(getmetatable(c) == entry[2], entry[1] .. " class")
        Kit.ok(c == go:GetComponent(entry[1]), entry[1] .. " equality")
        Kit.ok(rawequal(c.gameObject, go), entry[1] .. " inherits the component members")
    end
    Kit.eq(go:GetComponent("ScrollRectLoopHorizontal").tempNewCell, nil, "the horizontal list reaches its base")
    Kit.eq(Quern.UI.NumberKeyboard.New, nil, "components have no constructor")
end

T["the vertical list reaches the looping list's members"] = function()
    local go = Probe.Widgets()
    local list = go:GetComponent("ScrollRectLoopVertical")
    list.normalizedPosition = Engine.Vector2.New(0.5, 0.25)
    local p = list.normalizedPosition
    Kit.eq(p.x, 0, "an empty list stays at 0 on x")
    Kit.eq(p.y, 0, "an empty list stays at 0 on y")
    Kit.eq(list.tempNewCell, nil, "no cell yet")
    local cell = Engine.GameObject.New("Cell")
    list.tempNewCell = cell
    Kit.ok(rawequal(list.tempNewCell, cell), "cell written")
    Kit.ok(getmetatable(list.onValueChanged) == Engine.Events.UIEvent_Engine_Vector2, "scroll event")
    Kit.eq(list.onValueChanged:GetPersistentEventCount(), 0, "event reachable")
    Kit.fails(function() list.onValueChanged = nil end)
end

T["model component and fast-shadow switch"] = function()
    local model = Probe.Widgets():GetComponent("ModelAux")
    Kit.ok(getmetatable(model) == BrixFramework.ModelAux, "model class")
    model:ApplyGameQuality()
    local Mgr = BrixFramework.Shadow.ShadowReceiverMgr
    Mgr.EnableFastShadow(true)
    Probe.MakeShadowController()
    Kit.eq(Probe.FastShadowOn(), false, "not on before it is asked")
    Mgr.EnableFastShadow(true)
    Kit.eq(Probe.FastShadowOn(), true, "started")
    Mgr.EnableFastShadow(false)
    Kit.eq(Probe.FastShadowOn(), false, "stopped")
end

return T
