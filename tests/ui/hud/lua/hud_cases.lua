local Kit = require "Kit"
local T = {}

-- Frames are a quarter second; a tween steps from the frame after the call.
local function near(actual, expected, what)
    Kit.ok(math.abs(actual - expected) < 1e-4, (what or "value") .. ": expected " .. expected .. ", got " .. actual)
end

T["MoveToX moves local x out-cubic and leaves y and z"] = function()
    local inf = Probe.TweenObject(false)
    inf.transform.localPosition = Engine.Vector3.New(0, 2, 3)
    inf:MoveToX(8, 1)
    return 2, function()
        local p = inf.transform.localPosition
        near(p.x, 7, "half way") -- 8 * (1 - 0.5^3)
        Kit.eq(p.y, 2, "y")
        Kit.eq(p.z, 3, "z")
        return 2, function()
            near(inf.transform.localPosition.x, 8, "the end")
        end
    end
end

T["Rotate takes a target angle about the view axis"] = function()
    local inf = Probe.TweenObject(false)
    inf:Rotate(90, 0.5)
    return 1, function()
        near(inf.transform.eulerAngles.z, 90 * 0.875, "half way, out-cubic")
        return 1, function()
            inf:Rotate(90, 0.5)
            return 2, function()
                local e = inf.transform.eulerAngles
                near(e.z, 90, "the same rotation after the second call")
                near(e.x, 0, "x")
                near(e.y, 0, "y")
            end
        end
    end
end

T["Scale eases by mode; other modes start nothing"] = function()
    local objects = {}
    for mode = 0, 3 do
        objects[mode] = Probe.TweenObject(false)
        objects[mode]:Scale(3, 1, mode)
    end
    return 2, function()
        -- From 1 to 3: linear, out-circular and in-out-bounce at one half.
        local expected = {[0] = 2, [1] = 1 + 2 * math.sqrt(0.75), [2] = 2, [3] = 1}
        for mode = 0, 3 do
            local s = objects[mode].transform.localScale
            near(s.x, expected[mode], "mode " .. mode)
            Kit.ok(s.x == s.y and s.y == s.z, "uniform, mode " .. mode)
        end
    end
end

T["MoveToXSetActive shows at once or hides at the end, and ignores calls while moving"] = function()
    local hidden = Probe.TweenObject(false)
    hidden.gameObject:SetActive(false)
    hidden:MoveToXSetActive(4, 0.5, false)
    local shown = Probe.TweenObject(false)
    shown.gameObject:SetActive(false)
    shown:MoveToXSetActive(4, 0.5, true)
    Kit.eq(shown.gameObject.activeSelf, true, "shown at once")
    return 1, function()
        near(hidden.transform.localPosition.x, 3.5, "moves while hidden")
        shown:MoveToXSetActive(-10, 0.5, true)
        return 2, function()
            Kit.eq(hidden.gameObject.activeSelf, false, "still hidden")
            near(hidden.transform.localPosition.x, 4, "hidden one at the end")
            near(shown.transform.localPosition.x, 4, "the second call was ignored")
            Kit.eq(shown.gameObject.activeSelf, true, "stays shown")
            shown:MoveToXSetActive(0, 0.5, false)
            return 3, function()
                near(shown.transform.localPosition.x, 0, "a finished sequence takes the next move")
                Kit.eq(shown.gameObject.activeSelf, false, "hidden once that move finished")
            end
        end
    end
end

T["UIMoveToX cancels its previous move where it stands"] = function()
    local inf = Probe.TweenObject(true)
    local rect = inf.gameObject:GetComponent("RectTransform")
    rect.anchoredPosition3D = Engine.Vector3.New(0, 5, 1)
    inf:UIMoveToX(100, 1)
    return 2, function()
        local p = rect.anchoredPosition3D
        Kit.ok(p.x > 0 and p.x < 100, "under way")
        local from = p.x
        inf:UIMoveToX(-100, 1)
        return 1, function()
            local q = rect.anchoredPosition3D
            Kit.ok(q.x < from, "the first move stopped: heading back from " .. from)
            return 3, function()
                local r = rect.anchoredPosition3D
                near(r.x, -100, "x")
                near(r.y, 5, "y")
                near(r.z, 1, "z")
            end
        end
    end
end

T["IntegerToString gives plain decimal text inside and outside its cache"] = function()
    local I = BrixFramework.IntegerToString
    Kit.table({
        {"zero", function() return I.GetStringValue(0) end, "0"},
        {"negative", function() return I.GetStringValue(-5) end, "-5"},
        {"lowest cached", function() return I.GetStringValue(-2000) end, "-2000"},
        {"below the cache", function() return I.GetStringValue(-2001) end, "-2001"},
        {"highest cached", function() return I.GetStringValue(10000) end, "10000"},
        {"no grouping", function() return I.GetStringValue(12345) end, "12345"},
        {"not a number", function() return I.GetStringValue("x") end, nil, "number expected, got string"},
    })
end

return T
