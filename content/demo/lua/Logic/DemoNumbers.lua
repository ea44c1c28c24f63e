-- Battle numbers over the player, and the idle watcher reporting when no input came for a while.
DemoNumbers = DemoNumbers or {}

local kPlayerId = 1
local HEAL, DAMAGE, CRIT = 2, 4, 6

function DemoNumbers.Start()
    local watcher = BrixFramework.WatcherSystem
    watcher.InputWatcherDuration = 2
    watcher.SetInputStateChanged(function(state)
        print("Saltmarch demo: input " .. (state == 1 and "idle" or "resumed"))
    end)
    watcher.SetInputWatcherEnable(true)

    local go = Quern.Entity.EntityFactory.GetEntity(kPlayerId)
    local player = go and go:GetComponent("EntityController")
    if not player then
        return
    end
    -- Plain numbers, then an accumulating one from attacker 9's skill 1 that takes a second hit.
    player:ShowNum(120, HEAL, false, 0, 0, true)
    player:ShowNum(45, DAMAGE, false, 0, 0, true)
    player:ShowNum(300, CRIT, false, 0, 0, true)
    player:ShowNum(10, DAMAGE, true, 9, 1, true)
    player:ShowNum(25, DAMAGE, true, 9, 1, false)
    print("Saltmarch demo: battle numbers shown over " .. player.gameObject.name .. ": "
        .. BrixFramework.IntegerToString.GetStringValue(120) .. " "
        .. BrixFramework.IntegerToString.GetStringValue(45) .. " "
        .. BrixFramework.IntegerToString.GetStringValue(300) .. " "
        .. BrixFramework.IntegerToString.GetStringValue(25))
end
