-- The demo's walk: a meadow with its navigation mesh, the player walking it with the on-screen joystick
-- (the replay holds finger 4 up in the joystick zone), a courier led along way points and three creatures
-- that stroll around their spots.
require "Logic/DemoTouch"

DemoWalk = DemoWalk or {}

local EntityFactory = Quern.Entity.EntityFactory
local Loaders = Quern.LoaderFactory
local kPlayerId = 1

local function Place(path)
    local loader = Loaders.LoadObject(path, Quern.LoaderMode.Sync, nil)
    return loader and loader.Asset
end

function DemoWalk.Start()
    DemoWalk.meadow = Place("Scenes/Walk/Meadow.prefab")
    if not DemoWalk.meadow then
        print("Saltmarch demo: meadow missing")
        return
    end
    print("Saltmarch demo: meadow placed with its navigation mesh")
    local player = EntityFactory.GetEntity(kPlayerId)
    player:GetComponent("EntityController"):AddNavmeshAgent()
    DemoWalk.controls = Place("ui/Demo/Joystick.prefab")
    -- Starting drags go to the touch bridge, which gives those in the joystick zone to the joystick.
    local bridge = DemoTouch.bridge
    local manager = bridge.TouchManager
    manager.OnDragStart = function(gesture) bridge:OnCheckDragOpera(gesture) end
    BrixFramework.TouchDelegate.GetInstance(manager)
    EntityFactory.SetMoveController(DemoWalk.controls, kPlayerId, DemoWalk.OnWalk, DemoWalk.OnIdle)
    DemoWalk.LeadCourier()
    DemoWalk.creatures = {}
    for _, name in ipairs({"Goat", "Hare", "Fox"}) do
        local creature = {}
        creature.name = name
        creature.transform = DemoWalk.meadow.transform:Find(name)
        creature.start = creature.transform.position
        table.insert(DemoWalk.creatures, creature)
    end
    UpdateBeat:Add(DemoWalk.Update)
end

function DemoWalk.OnWalk(x, y, z)
    print(string.format("Saltmarch demo: joystick walk towards %.1f %.1f", x, z))
end

function DemoWalk.OnIdle()
    local walker = EntityFactory.GetEntity(kPlayerId)
    local p = walker.transform.position
    print(string.format("Saltmarch demo: joystick walk ended at %.1f %.1f", p.x, p.z))
    DemoCamera.ReportTarget(walker)
end

function DemoWalk.LeadCourier()
    local courier = DemoWalk.meadow.transform:Find("Courier").gameObject:GetComponent("ShiftWalkStateAux")
    courier:AddStopDelegate(function()
        print("Saltmarch demo: courier arrived")
    end)
    for i = 1, 3 do
        local x = i == 1 and -6 or -4
        local z = i == 3 and 10 or 12
        courier:AddNextWayPoint(x, 0, z, function()
            print("Saltmarch demo: courier reached way point " .. i)
        end)
    end
end

function DemoWalk.Update(deltaTime)
    for _, creature in ipairs(DemoWalk.creatures) do
        local p = creature.transform.position
        local dx, dz = p.x - creature.start.x, p.z - creature.start.z
        if not creature.roaming and dx * dx + dz * dz > 0.01 then
            creature.roaming = true
            print("Saltmarch demo: creature " .. creature.name .. " roams from its spot")
        end
    end
end

function DemoWalk.Stop()
    if DemoWalk.meadow then
        UpdateBeat:Remove(DemoWalk.Update)
        EntityFactory.RemoveMoveController(kPlayerId, true)
    end
end
