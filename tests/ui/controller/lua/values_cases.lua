-- Animated values of the window controller, on the fixed 0.125 s step.
local Kit = require "Kit"
local T = {}

local function fmt(v)
    return string.format("%.2f", v)
end

T["a radial fill runs on unscaled time and a replacing fill starts over from its own start"] = function()
    OpenPanel()
    local fill = ctrl:GetControl(4, "Fill")
    local called = 0
    Engine.Time.timeScale = 0.5
    ctrl:SetImageRadialRate(fill, 0, 1, 2, function() called = called + 1 end)
    Kit.eq(fill.fillAmount, 0, "the start at once")
    return 8, function()
        Kit.eq(fill.fillAmount, 0.5, "half way after one second")
        ctrl:SetImageRadialRate(fill, 1, 0, 0.5, nil)
        Kit.eq(fill.fillAmount, 1, "the new start")
        return 4, function()
            Engine.Time.timeScale = 1
            Kit.eq(fill.fillAmount, 0, "the end half a second later")
            Kit.eq(called, 0, "the replaced fill's function never runs")
            -- Without a running fill a reset leaves the amount.
            fill.fillAmount = 0.25
            ctrl:ResetImageRadialRate(fill)
            Kit.eq(fill.fillAmount, 0.25, "untouched")
            ctrl:SetImageRadialRate(fill, 0, 1, 0.25, function() called = called + 1 end)
            return 2, function()
                Kit.eq(fill.fillAmount, 1, "the end amount")
                Kit.eq(called, 1, "the function runs once at the end")
                ctrl:SetImageRadialRate(fill, 0.5, 1, 1, function() called = called + 10 end)
                return 1, function()
                    ctrl:ResetImageRadialRate(fill)
                    Kit.eq(fill.fillAmount, 0, "a reset of a running fill empties it")
                    -- No duration: the end amount and the function in the call.
                    ctrl:SetImageRadialRate(fill, 0, 0.75, 0, function() called = called + 100 end)
                    Kit.eq(fill.fillAmount, 0.75, "at once")
                    Kit.eq(called, 101, "the reset fill's function never runs")
                    Kit.fails(function() ctrl:SetImageRadialRate(fill, 0, 1, 1) end, nil, "five arguments")
                end
            end
        end
    end
end

T["the loading bar steps by a tenth per frame up to its latest target and ends at one"] = function()
    OpenPanel()
    local bar = ctrl:GetControl(10, "Bar")
    ctrl:SetSliderValue(bar, 0.35)
    local seen = {fmt(bar.value)}
    return 5, function()
        Kit.eq(fmt(bar.value), "0.40", "waiting, a step past the target")
        -- Frames are stepped one by one from here on.
        local function step(n, k)
            if n == 0 then
                return k()
            end
            return 1, function()
                seen[#seen + 1] = fmt(bar.value)
                return step(n - 1, k)
            end
        end
        ctrl:SetSliderValue(bar, 1)
        return step(7, function()
            Kit.eq(table.concat(seen, " "), "0.10 0.50 0.60 0.70 0.80 0.90 1.00 1.00", "steps")
            -- The routine has ended; its entry stays, so further targets move nothing.
            bar.value = 0
            ctrl:SetSliderValue(bar, 0.5)
            return 4, function()
                Kit.eq(bar.value, 0, "nothing moves")
            end
        end)
    end
end

T["the loading bar's first steps: one within the call and one per frame, never past the target by more than a tenth"] = function()
    OpenPanel()
    local bar = ctrl:GetControl(10, "Bar")
    local seen = {}
    ctrl:AddSliderOnValueChanged(bar, function(self, s, v) seen[#seen + 1] = fmt(v) end)
    ctrl:SetSliderValue(bar, 0.35)
    Kit.eq(table.concat(seen, " "), "0.10", "within the call")
    return 6, function()
        Kit.eq(table.concat(seen, " "), "0.10 0.20 0.30 0.40", "then it waits")
    end
end

T["the timed slider moves on game time and a later call replaces it"] = function()
    OpenPanel()
    local bar = ctrl:GetControl(10, "Bar")
    bar.value = 0.2
    Engine.Time.timeScale = 0.5
    ctrl:SetSliderValue(bar, 0.8, 2)
    Kit.eq(fmt(bar.value), "0.20", "the start")
    return 16, function()
        Kit.eq(fmt(bar.value), "0.50", "half way after two real seconds")
        return 16, function()
            Kit.eq(fmt(bar.value), "0.80", "the target after four")
            Engine.Time.timeScale = 1
            ctrl:SetSliderValue(bar, 0, 1)
            return 2, function()
                Kit.eq(fmt(bar.value), "0.60", "a quarter of the way down")
                ctrl:SetSliderValue(bar, 1, 0)
                Kit.eq(bar.value, 1, "no duration: at once")
                return 10, function()
                    Kit.eq(bar.value, 1, "the replaced move is stopped")
                end
            end
        end
    end
end

T["pictures by address reach the script's images"] = function()
    OpenPanel()
    local icon = ctrl:GetControl(4, "Icon")
    local plain = ctrl:GetControl(6, "Plain")
    ctrl:SetImageSpriteFromServer(icon, Probe.Url("/png/icon/6/2"))
    ctrl:SetRawImageFromServer(plain, Probe.Url("/png/plain/3/5"))
    Kit.fails(function() ctrl:SetRawImageFromServer(plain) end, nil, "two arguments")
    return 6, function()
        Kit.eq(icon.sprite.rect.width, 6, "sprite over the whole picture")
        Kit.eq(icon.sprite.rect.height, 2, "its height")
        Kit.eq(plain.texture.height, 5, "texture")
    end
end

return T
