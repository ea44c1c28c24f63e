local Kit = require "Kit"
local AOI = BrixFramework.AOI
local Triggers = BrixFramework.TriggerSystem
local T = {}

T["area of interest events reach the script with watcher, type and marker"] = function()
    local aoi = AOI.Instance
    local got = {}
    aoi:SetLuaCallback(function(isEntry, watcher, type, marker)
        got[#got + 1] = (isEntry and "+" or "-") .. watcher .. ":" .. type .. ":" .. marker
    end)
    aoi:SetTypeRadius(7, 10, 20)
    Kit.eq(aoi:AddAOIEntity(true, false, 1, 5, 0, 0), 5, "the id back")
    aoi:AddAOIEntity(false, true, 7, 9, 8, 0)
    aoi:OnUpdate()
    Kit.eq(table.concat(got, ","), "+5:7:9,+5:1:5", "static, then the watcher itself")
    aoi:OnUpdateEntityPos(5, 30, 0)
    aoi:OnUpdate()
    Kit.eq(table.concat(got, ","), "+5:7:9,+5:1:5,-5:7:9", "22 away: past the leave radius 20")
    Kit.ok(math.abs(aoi.UpdateInternal - 0.2) < 1e-6, "interval")
    aoi:ClearAll()
end

T["script triggers call the enter and exit functions with their id"] = function()
    Kit.eq(Triggers.TRIGGER_TYPE_BOX_2D, 2, "constant")
    local player = Engine.GameObject.New("Player")
    local got = {}
    Triggers.SetPlayer(player.transform)
    Triggers.SetCallback(function(id) got[#got + 1] = "+" .. id end, function(id) got[#got + 1] = "-" .. id end)
    Triggers.AddCircleTrigger(4, 0, 6, 2)
    Triggers.AddBox2DTrigger(8, 0, 0, 4, 2, 0)
    return 8, function()
        Kit.eq(table.concat(got, ","), "+8", "the player stands in the box")
        player.transform.position = Engine.Vector3.New(0, 0, 6)
        return 8, function()
            Kit.eq(table.concat(got, ","), "+8,+4,-8", "enter before exit")
            Triggers.ClearAllTriggers()
        end
    end
end

return T
