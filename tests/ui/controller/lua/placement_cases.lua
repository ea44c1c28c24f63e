-- Window placement and layout, and the alignment tween, on the fixed 0.125 s step.
local Kit = require "Kit"
local T = {}

T["a window moves between the roots and cameras keeping its world position"] = function()
    OpenPanel()
    local t = ctrl.transform
    local canvas = ctrl.gameObject:GetComponent("Canvas")
    Kit.eq(ctrl:IsInAuxCam(), true, "opened on the main UI camera")
    ctrl:SetAbsPosition(5, 6, 7)
    ctrl:SetToAuxCam(true)
    Kit.eq(t.parent.name, "UIAuxRoot", "auxiliary root")
    Kit.eq(canvas.worldCamera.name, "2DAuxCamera", "auxiliary camera")
    Kit.eq(ctrl:IsInAuxCam(), false, "true only on the main camera")
    ctrl:SetToAuxCam(false)
    Kit.eq(t.parent.name, "UIRoot", "window root")
    Kit.eq(canvas.worldCamera.name, "2DCamera", "main camera")
    Kit.eq(ctrl:IsInAuxCam(), true, "back on the main camera")
    ctrl:SetMovieRoot()
    Kit.eq(t.parent.name, "UIMovieRoot", "movie root")
    local p = t.position
    Kit.eq(string.format("%.3f %.3f %.3f", p.x, p.y, p.z), "5.000 6.000 7.000", "world position kept")
    ctrl:SetRoot()
    Kit.eq(t.parent.name, "UIRoot", "window root again")
    canvas.worldCamera = nil
    Kit.eq(ctrl:IsInAuxCam(), false, "no camera")

    ctrl:SetRenderMode(2)
    Kit.eq(tostring(canvas.renderMode), "WorldSpace", "world space")
    Kit.eq(ctrl:GetRenderMode(), 2, "read back")
    Kit.fails(function() ctrl:SetRoot(1) end, nil, "no arguments")
end

T["a part without a canvas still moves between the roots"] = function()
    local id = OpenPanel()
    local t = {}
    t.OnCtorEnd = function(self, _, c) self.ctrl = c end
    Quern.UI.UIModule.CreateUIChild("Chip", t, id, "", 0, 0, true)
    local chip = t.ctrl
    Kit.eq(chip:GetRenderMode(), -1, "no render mode")
    chip:SetRenderMode(2)
    Kit.eq(chip:GetRenderMode(), -1, "still none")
    chip:SetToAuxCam(true)
    Kit.eq(chip.transform.parent.name, "UIAuxRoot", "moved")
    Kit.eq(chip:IsInAuxCam(), false, "no camera without a canvas")
end

T["layout size, position, turn, scale, hiding by scale and children by path"] = function()
    OpenPanel()
    local t = ctrl.transform
    ctrl:SetLayoutSize(-1, 80)
    local layout = ctrl:GetControl(14, "")
    Kit.eq(layout.preferredWidth, -1, "width unchanged")
    Kit.eq(layout.preferredHeight, 80, "height")
    ctrl:SetLayoutSize(120, -5)
    Kit.ok(rawequal(ctrl:GetControl(14, ""), layout), "the same layout element")
    Kit.eq(layout.preferredWidth, 120, "width")
    Kit.eq(layout.preferredHeight, 80, "height kept")

    ctrl:SetPosition(1, 2, 3)
    Kit.eq(t.localPosition.y, 2, "local position")
    ctrl:SetRotation(0, 90, 0)
    Kit.eq(string.format("%.2f", t.eulerAngles.y), "90.00", "world turn")
    ctrl:SetScale(2)
    Kit.eq(t.localScale.z, 2, "scale")

    local track = ctrl:FindChild("Track")
    Kit.eq(ctrl:FindChild("Track/Knob").name, "Knob", "a path of direct children")
    Kit.eq(ctrl:FindChild("Knob"), nil, "not a deep search")
    Kit.eq(ctrl:FindChild("Track/None"), nil, "missing")
    local effect = ctrl:GetControl(25, "Track/Knob")
    local function hide(value)
        ctrl:ScaleHideUI(track, value)
        return track.localScale.x .. " " .. tostring(effect.enabled)
    end
    Kit.table({
        {"hide", function() return hide(1) end, "0 false"},
        {"any other value shows", function() return hide(2) end, "1 true"},
        {"hide again", function() return hide(1) end, "0 false"},
        {"zero shows", function() return hide(0) end, "1 true"},
    })
end

T["the alignment tween of a tag is killed where it stands by the next one"] = function()
    OpenPanel()
    local knob = ctrl:FindChild("Track/Knob")
    local target = ctrl:FindChild("Target")
    local rect = knob.gameObject:GetComponent("RectTransform")
    local function x()
        return string.format("%.1f", rect.anchoredPosition.x)
    end
    -- Right edge, centre and left edge of the target, in the track's space, at once.
    Kit.table({
        {"right", function() ctrl:SetWidgetPosByXAlign("k", knob, target, 1, 0) return x() end, "300.0"},
        {"centre", function() ctrl:SetWidgetPosByXAlign("k", knob, target, 0.5, 0) return x() end, "200.0"},
        {"left", function() ctrl:SetWidgetPosByXAlign("k", knob, target, 0, 0) return x() end, "100.0"},
    })
    Kit.eq(rect.anchoredPosition.y, 7, "height kept")
    ctrl:SetWidgetPosByXAlign("k", knob, nil, 1, 0)
    Kit.eq(x(), "100.0", "nothing without a widget")

    ctrl:SetWidgetPosByXAlign("k", knob, target, 1, 0.5)
    return 2, function()
        local mid = x()
        Kit.ok(mid ~= "100.0" and mid ~= "300.0", "moving: " .. mid)
        ctrl:SetWidgetPosByXAlign("k", knob, target, 0, 0.5)
        Kit.eq(x(), mid, "the first tween stops where it is")
        return 2, function()
            Kit.ok(x() ~= "100.0" and x() ~= mid, "the second runs its own time: " .. x())
            return 4, function()
                Kit.eq(x(), "100.0", "the second's end")
                -- Without a duration the position is set and a running tween moves on to its target.
                ctrl:SetWidgetPosByXAlign("k", knob, target, 1, 0.5)
                return 1, function()
                    ctrl:SetWidgetPosByXAlign("k", knob, target, 0.5, 0)
                    Kit.eq(x(), "200.0", "set at once")
                    return 6, function()
                        Kit.eq(x(), "300.0", "the running tween's end")
                    end
                end
            end
        end
    end
end

return T
