-- The demo's player: an entity with an assembled model and a trigger marker it walks into.
require "Logic/DemoPostFx"
require "Logic/DemoModel"
require "Logic/NamePlate"

Player = Player or {}

local EntityFactory = Quern.Entity.EntityFactory
local ModelFactory = Quern.Entity.ModelFactory
local TriggerFactory = Quern.Entity.TriggerFactory
local Event = Quern.Entity.ENTITY_DELEGATE_EVENT

local kPlayerId = 1
local kGateTrigger = 101

function Player.Spawn()
    local player = EntityFactory.CreateEntity(kPlayerId, "Player", "players")
    print("Saltmarch demo: entity created " .. player.gameObject.name)
    player:RegisterDelegate(Event.OnEnterTrigger, function(id)
        print("Saltmarch demo: player entered trigger " .. id)
        DemoPostFx.OnEnterGate()
    end)
    player:RegisterDelegate(Event.OnExitTrigger, function(id)
        print("Saltmarch demo: player left trigger " .. id)
        DemoPostFx.OnLeaveGate()
    end)
    TriggerFactory.AddTrigger(kGateTrigger, Engine.Vector3.New(0, 0, 6), 2)
    -- Filled field by field: a table constructor with string keys compiles to bytecode whose key order
    -- changes from run to run, and packages must pack to the same bytes.
    local desc = {}
    desc.avatar = "Models/Player"
    desc.body = "Models/PlayerBody"
    desc.weapon = "Models/Sword"
    ModelFactory.CreateModelAll(desc, function(modelId)
        local model = ModelFactory.GetModelObject(modelId)
        print("Saltmarch demo: model " .. modelId .. " loaded as " .. model.name)
        player:InitModelAfterLoaded(model)
        -- The one the phone's owner plays: quality gives it its own shadow.
        player.isLocalPlayer = true
        print("Saltmarch demo: head-top point at height " .. player.topRoot.localPosition.y)
        NamePlate.Show(player, player.gameObject.name)
        DemoModel.Start(model)
        ModelFactory.AddModelPartWithCallback(modelId, "weapon", "Models/Axe", function(part)
            local nodes = ModelFactory.GetModelPartNodes(modelId, part)
            print("Saltmarch demo: " .. part .. " swapped to " .. nodes[1].name)
        end)
        player.CanTrigger = true
        player:AddBoxCollider()
        -- Steps onto the marker; the physics step of the next frame reports the contact.
        player:Teleport(0, 0, 6)
    end, true)
end
