local Kit = require "Kit"
local T = {}

T["the new control codes find their widgets, derived types included"] = function()
    OpenWidgets()
    local map = ctrl:GetControl(9, "Map")
    Kit.ok(map ~= nil, "code 9")
    Kit.ok(rawequal(ctrl:GetControl(8, "Map"), map), "code 8 finds the UV scroll view")
    Kit.ok(ctrl:GetControl(15, "Anim") ~= nil, "code 15")
    Kit.ok(ctrl:GetControl(21, "Tap") ~= nil, "code 21")
    Kit.table({
        {"code 9 on a plain object", function() return ctrl:CheckControl(9, "Anim") end, 0},
        {"code 15 where the animation is", function() return ctrl:CheckControl(15, "Anim") end, 1},
        {"code 21 elsewhere", function() return ctrl:CheckControl(21, "Map") end, 0},
        {"code 21 where the click reporter is", function() return ctrl:CheckControl(21, "Tap") end, 1},
    })
end

T["the widgets' members reach the components"] = function()
    OpenWidgets()
    local anim = ctrl:GetControl(15, "Anim")
    local map = ctrl:GetControl(9, "Map")
    local tap = ctrl:GetControl(21, "Tap")
    Kit.eq(anim.FrameCount, 3, "packed frames")
    Kit.eq(anim.SpriteFrames[2].name, "f1", "second frame")
    anim.Loop = true
    Kit.eq(anim.Loop, true, "loop")
    Kit.eq(map.horizontal, true, "scroll view members are inherited")
    Kit.fails(function() map:initMap(ctrl) end, nil, "initMap takes a controller and a path")
    Kit.fails(function() tap:SetFuncAfterClick() end, nil, "SetFuncAfterClick takes one argument")
    Kit.fails(function() tap:SetFuncAfterClick(5) end, nil, "a number is no callback")
end

return T
