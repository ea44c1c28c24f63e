local Kit = require "Kit"
local T = {}

T["keypad reports the pressed button's key to one function"] = function()
    local pad = Probe.Keypad()
    local keypad = pad:GetComponent("NumberKeyboard")
    local keys = {}
    keypad:SetClickCallback(function(code) keys[#keys + 1] = code end)
    for _, name in ipairs({"Btn7", "BtnDel", "BtnEnter", "Other", "Btn0"}) do
        Probe.Press(pad, name)
    end
    Kit.eq(table.concat(keys, ","), "7,100,101,0", "key codes")
    local second = {}
    keypad:SetClickCallback(function(code) second[#second + 1] = code end)
    Probe.Press(pad, "Btn7")
    Kit.eq(#keys, 4, "the replaced function is not called")
    Kit.eq(second[1], 7, "the new one is")
    keypad:SetClickCallback(nil)
    Probe.Press(pad, "Btn7")
    Kit.eq(#second, 1, "cleared")
end

T["a link click reaches the script with its content and info"] = function()
    local line = Probe.ChatLine()
    Kit.eq(Quern.UI.EmojiText.EmojiSize, 64, "picture size constant")
    local got = {}
    line.OnHrefClick = line.OnHrefClick + function(content, info) got[#got + 1] = content .. "|" .. info end
    line.text = "Join [-1#guild:12#our guild] now"
    Probe.ClickFirstLink(line)
    Kit.eq(got[1], "our guild|guild:12", "content and info")
    Kit.ok(line.preferredWidth > 0, "laid out from the shown text")
    Kit.fails(function() line.OnHrefClick = nil end, "can only appear on the left hand side")
end

T["bullet screen, tips, rolling number and minimap take their script calls"] = function()
    local go = Probe.Widgets()
    local bullets = go:GetComponent("BulletScreen")
    bullets:AddBullet("hello [-1#a#b]", 1)
    bullets:ClearByType(1)
    bullets:ClearAll()
    Kit.fails(function() bullets:AddBullet("x") end)
    local tips = go:GetComponent("MsgMovePool")
    Kit.eq(tips.msgMaxCount, 5, "tip limit")
    Kit.eq(tips.cellHeight, 30, "tip spacing")
    Kit.eq(tips.Cell, nil, "no tip template")
    tips.testMsgCount = 2
    tips:ShowMsg("got 5 gold", "", "", "")
    local jumper = go:GetComponent("TextNumberJumper")
    jumper.JumpDuration = 0.5
    Kit.eq(jumper.JumpDuration, 0.5, "roll time")
    jumper:SetValue(10, false)
    jumper:SetValueBeginToEnd(0, 100, 0.2)
    local map = go:GetComponent("MiniMapHelper")
    map.playerTickTime = 0.5
    Kit.eq(map.playerTickTime, 0.5, "tick")
    map:initMap(256, 256, nil, "", "", "", 0)
    map:initScene(2048, 2048, 512, -100, -200)
    map:setCity("Port")
    map:setCity(nil)
    map:addObject(1, go.transform, nil)
    map:delObject(1)
    return 3, function()
        Kit.eq(tips.testMsgCount, 0, "trial messages queued")
    end
end

T["the dial calls back once when its animation ends or is replaced"] = function()
    local dial = Probe.Dial()
    dial:SetHighlightRotator(0)
    Kit.eq(dial:GetRotatorSlot(1), -1, "the next item stands at slot -1")
    local calls = {}
    dial:HighlightRotator(3, function() calls[#calls + 1] = "first" end)
    dial:HighlightRotator(5, function() calls[#calls + 1] = "second" end)
    Kit.eq(calls[1], "first", "the replaced animation calls back at once")
    return 90, function()
        Kit.eq(calls[2], "second", "the last one calls back at its end")
        Kit.eq(dial:GetRotatorSlot(5), 0, "item 5 at the highlight slot")
    end
end

T["the guide reports clicks on the hooked widget with its table"] = function()
    local go = Probe.Widgets()
    local guide = go:GetComponent("RookieUIHelper")
    local pad = Probe.Keypad()
    local button = pad.transform:Find("Btn7").gameObject:GetComponent("RectTransform")
    local step = {clicks = 0}
    function step.onClickWidget(self) self.clicks = self.clicks + 1 end
    guide:BindLuaObj(step)
    guide:HookWidget(button, true, false)
    Probe.Press(pad, "Btn7")
    Kit.eq(step.clicks, 1, "click reported")
    guide:CancelHooking()
    Probe.Press(pad, "Btn7")
    Kit.eq(step.clicks, 1, "no report after the cancel")
    guide:HookWidget(nil, false, false)
    guide:setPointerAlignment(true, 0.5, 0)
    guide:setTipAlignment(0, 0.5, 0.5, 0, 0)
    guide:HookModal()
    Kit.ok(BrixFramework.RookieHelper ~= nil, "the empty library")
end

T["fly items start one go-ahead apart; a cell without its effect child comes back at once"] = function()
    local pool = Probe.FlyPool()
    pool:Init(0)
    local function item(tail)
        return {startPos = Engine.Vector3.New(0, 0, 0), endPos = Engine.Vector3.New(100, 50, 0),
                tailPath = tail, bloomPath = "Bloom"}
    end
    pool:ShowFlyItem(item("NoSuchChild"))
    return 2, function()
        Kit.eq(Probe.FlyCounts(pool), "1/0/0", "the cell came back")
        Kit.eq(pool.readyForNext, true, "the pool goes on")
        for _ = 1, 3 do pool:ShowFlyItem(item("Tail")) end
        return 4, function()
            Kit.eq(Probe.FlyCounts(pool), "1/1/2", "the first flies, two wait for the go-ahead")
            return 9, function()
                Kit.eq(Probe.FlyCounts(pool), "2/2/1", "the second starts 0.3 s later")
            end
        end
    end
end

T["the scene backdrop takes its script calls and calls back after a screenshot"] = function()
    local capture = Probe.Widgets():GetComponent("SceneCaptureBg")
    capture.GaussianTheta = 3
    Kit.eq(capture.GaussianTheta, 3, "blur strength")
    Kit.eq(capture.BgImage, nil, "no image")
    Kit.eq(capture:DumpToFile("capture.png"), false, "nothing captured")
    capture:DoCaptureAndBlur()
    capture:DoBlendOut(0.5, nil)
    local shot = false
    capture:CaptureScreenShot(0, 0, function() shot = true end)
    Kit.eq(shot, false, "at the end of the frame")
    return 1, function()
        Kit.eq(shot, true, "called back without an image")
        capture:ClearCapture()
    end
end

T["the flying panel calls back at once without a target"] = function()
    local widget = Probe.Widgets():GetComponent("FlyIconWidget")
    widget.FlyTime = 2
    Kit.eq(widget.FlyTime, 2, "flight time")
    Kit.eq(widget.Target, nil, "no target")
    local called = 0
    widget:FlyIconToTarget(nil, 1, function() called = called + 1 end)
    Kit.eq(called, 1, "called back")
    Kit.eq(widget.IsAborted, false, "not aborted")
    Kit.fails(function() widget.IsAborted = true end)
    widget:ResetIconFly()
end

return T
