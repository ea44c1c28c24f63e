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
end

T["the listed components construct on a new object of their own"] = function()
    local rows = {
        {"Quern.UI.EmojiText", Quern.UI.EmojiText},
        {"Quern.UI.FlyIconPool", Quern.UI.FlyIconPool},
        {"Quern.UI.FlyIconWidget", Quern.UI.FlyIconWidget},
        {"Quern.UI.MiniMapHelper", Quern.UI.MiniMapHelper},
        {"Quern.UI.MsgMovePool", Quern.UI.MsgMovePool},
        {"Quern.UI.UICompassRotatorManager", Quern.UI.UICompassRotatorManager},
        {"Quern.UI.NumberKeyboard", Quern.UI.NumberKeyboard},
        {"Quern.UI.TextNumberJumper", Quern.UI.TextNumberJumper},
        {"Quern.Entity.EntityController", Quern.Entity.EntityController},
        {"BrixFramework.CharacterAux", BrixFramework.CharacterAux},
        {"BrixFramework.BattleAux", BrixFramework.BattleAux},
        {"BrixFramework.ShiftWalkStateAux", BrixFramework.ShiftWalkStateAux},
    }
    for _, row in ipairs(rows) do
        local name, class = row[1], row[2]
        local short = string.match(name, "[^.]+$")
        local c = class.New()
        Kit.ok(getmetatable(c) == class, name .. " class")
        Kit.eq(c.gameObject.name, short, name .. " object")
        Kit.ok(c.gameObject:GetComponent(short) == c, name .. " on its object")
        Kit.fails(function() return class.New(1) end, "invalid arguments to ctor method: " .. name .. ".New")
        Engine.Object.DestroyImmediate(c.gameObject)
    end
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
