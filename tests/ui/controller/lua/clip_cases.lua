-- Clips of the packed window "Panel": the widget "Badge" plays "Pop" (0.5 s: a sound at its start, the
-- window event "OnPopped" at 0.25 s, its end at 0.5 s) and "Spin" (1 s); the window plays "Pulse" (0.5 s).
local Kit = require "Kit"
local T = {}

local log
local function Log(text)
    log[#log + 1] = text
end

local function Open()
    log = {}
    OpenPanel({OnPopped = function(self) Log("popped " .. tostring(self.OnPopped ~= nil)) end})
    local badge = ctrl:GetControl(18, "Badge")
    ctrl:AddAniOnFinish(badge, function(self, a, name) Log("finish " .. name) end)
    ctrl:AddAniOnInterrupt(badge, function(self, a, name) Log("cut " .. name) end)
    return badge
end

T["a clip asked for while hidden plays when the widget is enabled and reports its end"] = function()
    local badge = Open()
    Kit.ok(badge == ctrl:GetControl(18, "Badge"), "equality")
    Kit.ok(tostring(badge):find("UIAni") ~= nil, "string form " .. tostring(badge))
    badge.gameObject:SetActive(false)
    -- The latest request while hidden wins; sampling is not kept.
    badge:startAni("Missing", false)
    badge:startAni("Pop", true)
    return 4, function()
        Kit.eq(table.concat(log, ","), "", "nothing while hidden")
        badge.gameObject:SetActive(true)
        return 1, function()
            Kit.eq(Probe.Sound(), "Audios/SFX/UI/pop.wav", "the clip's sound by index")
            return 5, function()
                Kit.eq(table.concat(log, ","), "popped true,finish Pop", "window event, then the end")
                Kit.fails(function() badge:startAni("Pop") end, nil, "two arguments")
            end
        end
    end
end

T["disabling reports the playing state as interrupted and drops a deferred one"] = function()
    local badge = Open()
    badge:startAniLoop("Spin")
    badge:startAniLoop("Missing")
    return 2, function()
        badge.gameObject:SetActive(false)
        Kit.eq(table.concat(log, ","), "cut Spin", "interrupted")
        badge:startAni("Pop", false)
        badge.gameObject:SetActive(true)
        badge.gameObject:SetActive(false)
        badge.gameObject:SetActive(true)
        return 6, function()
            Kit.eq(table.concat(log, ","), "cut Spin,cut Pop", "played on the first enabling, cut on the disabling")
            badge:startAni("Spin", false)
            badge:stopAni("Spin")
            return 10, function()
                Kit.eq(table.concat(log, ","), "cut Spin,cut Pop", "stopping raises nothing")
            end
        end
    end
end

T["a restarted clip reports once, from its new start"] = function()
    local badge = Open()
    badge:startAni("Pop", false)
    return 3, function()
        badge:startAni("Pop", false)
        return 3, function()
            Kit.eq(table.concat(log, ","), "popped true,popped true", "no end and no interruption yet")
            return 2, function()
                Kit.eq(table.concat(log, ","), "popped true,popped true,finish Pop", "one end")
            end
        end
    end
end

T["the events can be assigned"] = function()
    local badge = Open()
    badge.onFinish = badge.onInterrupt
    badge:startAni("Pop", false)
    return 5, function()
        Kit.eq(table.concat(log, ","), "popped true,cut Pop", "the interruption listener got the end")
        badge.onFinish = nil
        badge:startAni("Pop", false)
        return 5, function()
            Kit.eq(table.concat(log, ","), "popped true,cut Pop,popped true", "no listener left")
        end
    end
end

T["the window's open clip reports its end"] = function()
    log = {}
    local t = {}
    t.onUIOpenEnd = function() Log("open end") end
    local id = OpenPanel(t)
    Kit.eq(table.concat(log, ","), "", "creation plays no clip")
    Quern.UI.UIModule.SetUIVisible(id, true)
    return 6, function()
        Kit.eq(table.concat(log, ","), "open end", "open clip")
    end
end

T["the window plays its state and runs the latest completion function at the clip's end"] = function()
    local badge = Open()
    ctrl:startAni("Pulse", function() Log("first") end)
    ctrl:startAni("Pulse", function() Log("second") end, true)
    ctrl:startAni("Missing", function() Log("never") end)
    return 6, function()
        Kit.eq(table.concat(log, ","), "second", "only the latest")
        ctrl:startAni("Pulse", nil)
        return 6, function()
            Kit.eq(table.concat(log, ","), "second", "a clip without a function")
        end
    end
end

return T
