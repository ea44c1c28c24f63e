local Kit = require "Kit"
local EntityFactory = Quern.Entity.EntityFactory
local Event = Quern.Entity.ENTITY_DELEGATE_EVENT
local T = {}
local GameObject = Engine.GameObject
local Object = Engine.Object
local Vector3 = Engine.Vector3

local function near(a, b) return math.abs(a - b) < 1e-4 end

local function fresh()
    EntityFactory.Instance = EntityFactory.New()
end

T["entities are named, found by id and reuse an id by replacing its object"] = function()
    fresh()
    local npc = EntityFactory.CreateEntity(7, "Npc", "npc")
    Kit.eq(npc.gameObject.name, "Npc 7", "name and id")
    Kit.eq(npc.transform.parent.gameObject.name, "EntityRoot", "under the entity root")
    Kit.eq(npc.entityId, 7, "id on the controller")
    Kit.ok(rawequal(EntityFactory.GetEntity(7), npc.gameObject), "found by id")
    Kit.eq(EntityFactory.GetEntity(8), nil, "unknown id")
    local disabled = 0
    npc:RegisterDelegate(Event.OnDisable, function(s) disabled = disabled + 1; Kit.eq(s, nil, "no text") end)
    local again = EntityFactory.CreateEntity(7, "Monster", "monster")
    Kit.ok(rawequal(EntityFactory.GetEntity(7), again.gameObject), "the new object is registered")
    return 1, function()
        Kit.fails(function() return npc.gameObject end, "on a nil value", "the first object is gone")
        Kit.eq(disabled, 0, "a replaced entity's callbacks are cleared")
        -- Group npc still lists 7, so releasing it releases the new entity; monster loses the id too.
        EntityFactory.ReleaseEntities("npc")
        Kit.eq(EntityFactory.GetEntity(7), nil, "released through the old group")
        EntityFactory.ReleaseEntities("monster")
    end
end

T["groups release last first, once per id, and forget themselves"] = function()
    fresh()
    local disables = 0
    for _, id in ipairs({3, 5, 9}) do
        local c = EntityFactory.CreateEntity(id, "E", "wave")
        Probe.RecordDestroy(c.gameObject)
        c:RegisterDelegate(Event.OnDisable, function() disables = disables + 1 end)
    end
    EntityFactory.CreateEntity(6, "Twice", "twice")
    EntityFactory.CreateEntity(6, "Twice", "twice")
    EntityFactory.ReleaseEntities("twice")
    Kit.eq(EntityFactory.GetEntity(6), nil, "an id listed twice is released once")
    EntityFactory.ReleaseEntities("wave")
    EntityFactory.ReleaseEntities("wave")
    Kit.eq(EntityFactory.GetEntity(3), nil, "3 released")
    EntityFactory.CreateEntity(4, "E", "")
    EntityFactory.ReleaseEntity(4)
    EntityFactory.ReleaseEntity(99)
    return 1, function()
        Kit.eq(Probe.Destroyed(), "E 9,E 5,E 3", "last id first")
        Kit.eq(disables, 0, "a factory release clears the callbacks first")
    end
end

T["layers, positions, rotations and axes; unknown ids raise script errors"] = function()
    fresh()
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    local child = GameObject.New("Weapon")
    child.transform:SetParent(e.transform, false)
    child:SetActive(false)
    EntityFactory.SetEntityLayer(1, "Player")
    Kit.eq(e.gameObject.layer, Probe.Layer("Player"), "object layer")
    Kit.eq(child.layer, Probe.Layer("Player"), "inactive child too")
    EntityFactory.SetEntityLayer(1, "NoSuchLayer")
    Kit.eq(child.layer, Probe.Layer("Player"), "an unknown layer changes nothing")
    EntityFactory.SetEntityLayer(2, "NPC")

    EntityFactory.SetEntityPosition(1, 1, 2, 3)
    local x, y, z = EntityFactory.GetEntityPosition(1, nil, nil, nil)
    Kit.ok(x == 1 and y == 2 and z == 3, "three results")
    EntityFactory.SetEntityRotation(1, 0, 90, 0)
    x, y, z = EntityFactory.GetEntityTransformForward(1, nil, nil, nil)
    Kit.ok(near(x, 1) and near(y, 0) and near(z, 0), "yaw 90 faces +x")
    x, y, z = EntityFactory.GetEntityTransformRight(1, nil, nil, nil)
    Kit.ok(near(x, 0) and near(z, -1), "and its right is -z")
    -- z first, then x, then y: pitch 90 then yaw 90 looks straight down.
    EntityFactory.SetEntityRotation(1, 90, 90, 0)
    x, y, z = EntityFactory.GetEntityTransformForward(1, nil, nil, nil)
    Kit.ok(near(y, -1), "pitched down")
    local ex, ey, ez = e:GetRotation(nil, nil, nil)
    Kit.ok(near(ex, 90), "controller reads the rotation back: " .. ex .. " " .. ey .. " " .. ez)

    local err = Kit.fails(function() EntityFactory.GetEntityPosition(42, nil, nil, nil) end, "no entity with id 42")
    Kit.ok(string.find(err, "entity_cases:%d+:") ~= nil, "with the script line: " .. err)
    Kit.table({
        {"set position", function() EntityFactory.SetEntityPosition(42, 0, 0, 0) end, nil, "no entity with id 42"},
        {"set rotation", function() EntityFactory.SetEntityRotation(42, 0, 0, 0) end, nil, "no entity with id 42"},
        {"forward", function() EntityFactory.GetEntityTransformForward(42, nil, nil, nil) end, nil, "no entity with id 42"},
        {"right", function() EntityFactory.GetEntityTransformRight(42, nil, nil, nil) end, nil, "no entity with id 42"},
    })
    x, y, z = EntityFactory.GetEntityPosition(1, nil, nil, nil)
    Kit.ok(x == 1 and y == 2 and z == 3, "an error changes nothing")
end

T["the entity root can be disabled before any entity exists"] = function()
    fresh()
    local old = GameObject.Find("EntityRoot")
    if old ~= nil then Object.DestroyImmediate(old) end
    EntityFactory.Enable(false)
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    Kit.eq(e.gameObject.activeInHierarchy, false, "hidden under the inactive root")
    EntityFactory.Enable(true)
    Kit.eq(e.gameObject.activeInHierarchy, true, "shown")
end

T["top root sits over the head child, once"] = function()
    fresh()
    local rows = {
        {1.2, 1.5, 1.2 * 1.5 + 0.3},
        {-1, 1, 2},   -- only a deeper head bone
    }
    for i, row in ipairs(rows) do
        local e = EntityFactory.CreateEntity(i, "Hero", "players")
        local model = Probe.MakeModel(row[1], row[2])
        e:InitModelAfterLoaded(model)
        Kit.ok(rawequal(model.transform.parent, e.transform), "model hung under the entity")
        Kit.eq(e.topRoot.gameObject.name, "topRoot", "named")
        Kit.ok(near(e.topRoot.localPosition.y, row[3]), "height " .. e.topRoot.localPosition.y)
        Kit.eq(Probe.ModelInitCount(model), 1, "model component initialised")
        local top = e.topRoot
        e:CreateTopRoot(Probe.MakeModel(5, 1))
        Kit.ok(rawequal(e.topRoot, top) and near(top.localPosition.y, row[3]), "made once")
    end
    local bare = EntityFactory.CreateEntity(9, "Bare", "players")
    bare:CreateTopRoot(nil)
    Kit.eq(bare.topRoot.localPosition.y, 2, "no model gives 2")
    local c = EntityFactory.CreateEntity(10, "Char", "players")
    local aux = c:AddCharacterAux()
    Kit.ok(rawequal(c:AddCharacterAux(), aux), "one character component")
    c.isLocalPlayer = true
    local model = Probe.MakeModel(1, 1)
    c:InitModelAfterLoaded(model)
    c.isLocalPlayer = false
    Kit.eq(Probe.ModelIsLocalPlayer(model), false, "the flag reaches the model component")
end

T["delegates: one per event, cancel, clear, and OnDisable on hiding"] = function()
    fresh()
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    local got = {}
    e:RegisterDelegate(Event.OnLoadEnd, function(s) got[#got + 1] = "first " .. s end)
    e:RegisterDelegate(Event.OnLoadEnd, function(s) got[#got + 1] = "second " .. s end)
    e:TriggerDelegateEvent(Event.OnLoadEnd, "x")
    e:TriggerDelegateEvent(Event.OnPartLoaded, "nobody listens")
    Kit.eq(table.concat(got, ","), "second x", "only the second")
    e:CancelDelegate(Event.OnLoadEnd)
    e:TriggerDelegateEvent(Event.OnLoadEnd, "y")
    Kit.eq(#got, 1, "cancelled")
    local disables = 0
    e:RegisterDelegate(Event.OnDisable, function(s) disables = disables + 1 end)
    e:SetVisible(false)
    Kit.eq(e:GetVisible(), false, "hidden")
    Kit.eq(disables, 1, "OnDisable on hiding")
    e:SetVisible(true)
    e:ClearDelegate()
    e:SetVisible(false)
    Kit.eq(disables, 1, "cleared")
    e:RegisterDelegate(Event.OnLoadEnd, function() error("script fault") end)
    Kit.fails(function() e:TriggerDelegateEvent(Event.OnLoadEnd, "z") end, "script fault")
end

T["flags: NPC layer, local player, X-ray, aux layers"] = function()
    fresh()
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    e.IsNpc = true
    Kit.eq(e.IsNpc, true, "npc")
    Kit.eq(e.gameObject.layer, Probe.Layer("NPC"), "own layer")
    e.IsNpc = false
    Kit.eq(e.gameObject.layer, Probe.Layer("Player"), "player layer")
    e.isLocalPlayer = true
    Kit.eq(e.isLocalPlayer, true, "local player")
    e.isLocalPlayer = false
    Kit.eq(e.isLocalPlayer, false, "stored")
    e.isEnabledXRay = true
    Kit.eq(e.isEnabledXRay, true, "x-ray stored")

    local fx = GameObject.New("Fx")
    fx.transform:SetParent(e.transform, false)
    fx.layer = Probe.Layer("Effect")
    local npc = GameObject.New("Other")
    npc.transform:SetParent(fx.transform, false)
    npc.layer = Probe.Layer("NPC")
    e:SetInAuxLayer(true)
    Kit.eq(e.gameObject.layer, Probe.Layer("Player2"), "player swapped")
    Kit.eq(fx.layer, Probe.Layer("Effect2"), "effect swapped")
    Kit.eq(npc.layer, Probe.Layer("NPC"), "npc left alone")
    e:SetInAuxLayer(false)
    Kit.eq(e.gameObject.layer, Probe.Layer("Player"), "back")
    Kit.eq(fx.layer, Probe.Layer("Effect"), "effect back")
end

T["position, rotation, forward and right come back as three results without placeholders"] = function()
    fresh()
    local e = EntityFactory.CreateEntity(1, "A", "g")
    EntityFactory.SetEntityPosition(1, 1, 2, 3)
    EntityFactory.SetEntityRotation(1, 0, 90, 0)
    local function same(a, b)
        return near(a[1], b[1]) and near(a[2], b[2]) and near(a[3], b[3]) and a[4] == nil and b[4] == nil
    end
    Kit.table({
        {"entity position", function() return same({EntityFactory.GetEntityPosition(1)}, {1, 2, 3}) end, true},
        {"forward", function()
            return same({EntityFactory.GetEntityTransformForward(1)},
                        {EntityFactory.GetEntityTransformForward(1, nil, nil, nil)})
        end, true},
        {"right", function() return same({EntityFactory.GetEntityTransformRight(1)}, {0, 0, -1}) end, true},
        {"controller position", function() return same({e:GetPosition()}, {1, 2, 3}) end, true},
        {"controller rotation", function() return same({e:GetRotation()}, {e:GetRotation(nil, nil, nil)}) end, true},
        {"unknown id", function() return EntityFactory.GetEntityPosition(42) end, nil, "no entity with id 42"},
        {"some placeholders", function() return EntityFactory.GetEntityPosition(1, nil) end, nil,
         "expected 1 or 4 arguments, got 2"},
        {"no object", function() return e.GetPosition() end, nil, "expected 1 or 4 arguments, got 0"},
    })
end

T["transform: teleport, rotate to a yaw, pair dance without a battle centre"] = function()
    fresh()
    local a = EntityFactory.CreateEntity(1, "A", "g")
    local b = EntityFactory.CreateEntity(2, "B", "g")
    a:Teleport(0, 0, 0)
    b:Teleport(4, 1, 0)
    local x, y, z = b:GetPosition(nil, nil, nil)
    Kit.ok(x == 4 and y == 1 and z == 0, "set exactly without an agent")
    a:SetRotation(0, 30, 0)
    a:Rotate(45, 100, 45)
    local rx, ry, rz = a:GetRotation(nil, nil, nil)
    Kit.ok(near(rx, 0) and near(ry, 100) and near(rz, 0), "yaw 100: " .. rx .. " " .. ry .. " " .. rz)
    a:SetupPairDanceWithOther(b)
    rx, ry = a:GetRotation(nil, nil, nil)
    Kit.ok(near(ry, 90), "a faces b on the ground: " .. ry)
    rx, ry = b:GetRotation(nil, nil, nil)
    Kit.ok(near(ry, 270), "b faces a: " .. ry)
    local agent = a:AddNavmeshAgent()
    Kit.ok(rawequal(a:AddNavmeshAgent(), agent), "one agent")
    Kit.ok(rawequal(a:AddBoxCollider(), a:AddBoxCollider()), "one box")
    Kit.ok(a == EntityFactory.GetEntity(1):GetComponent("EntityController"), "controllers compare equal")
end

T["trigger enter and exit texts only while CanTrigger"] = function()
    fresh()
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    local got = {}
    e:RegisterDelegate(Event.OnEnterTrigger, function(s) got[#got + 1] = "enter " .. s end)
    e:RegisterDelegate(Event.OnExitTrigger, function(s) got[#got + 1] = "exit " .. s end)
    Probe.MakeTrigger(5, 0, 0, 10)
    local plain = GameObject.New("Plain")
    plain.transform.position = Vector3.New(0, 0, -10)
    e.CanTrigger = true
    e:AddBoxCollider()
    Kit.ok(Probe.HasRigidbody(e.gameObject), "a rigid body")
    e.transform.position = Vector3.New(0, 0, 10)
    return 1, function()
        Kit.eq(table.concat(got, ","), "enter 5", "entered")
        e.transform.position = Vector3.New(0, 0, 0)
        return 1, function()
            Kit.eq(table.concat(got, ","), "enter 5,exit 5", "left")
            e.CanTrigger = false
            Kit.eq(e.CanTrigger, false, "off")
            e.transform.position = Vector3.New(0, 0, 10)
            return 2, function()
                Kit.eq(#got, 2, "nothing while off")
                Kit.ok(not Probe.HasRigidbody(e.gameObject), "body gone")
                e.CanTrigger = true
                e.transform.position = Vector3.New(0, 0, 0)
                return 2, function()
                    Kit.ok(Probe.HasRigidbody(e.gameObject), "a fresh body")
                    e.transform.position = Vector3.New(0, 0, 10)
                    return 2, function()
                        Kit.eq(got[#got], "enter 5", "events again: " .. table.concat(got, ","))
                    end
                end
            end
        end
    end
end

T["numbers merge per attacker and skill"] = function()
    fresh()
    Probe.FillNumberPool(4)
    local e = EntityFactory.CreateEntity(1, "Hero", "players")
    e:ShowNum(100, 1, true, 7, 3, true)
    Kit.eq(Probe.NumValue(e, 7, 3), 100, "stored")
    Kit.eq(Probe.NumAnimation(e, 7, 3), "start", "started")
    e:ShowNum(250, 1, true, 7, 3, false)
    Kit.eq(Probe.NumValue(e, 7, 3), 250, "updated in place")
    Kit.eq(Probe.NumAnimation(e, 7, 3), "end", "a healing number has no change clip: the end clip")
    Kit.eq(Probe.PooledNumbers(), 3, "one number on screen")
    e:ShowNum(300, 1, true, 7, 3, true)
    Kit.eq(Probe.NumValue(e, 7, 3), 300, "a new one")
    Kit.eq(Probe.NumAnimation(e, 7, 3), "start", "restarted")
    Kit.eq(Probe.PooledNumbers(), 3, "the first went back to the pool and came out again")
    e:ShowNum(5, 1, false, 8, 1, true)
    Kit.eq(Probe.NumValue(e, 8, 1), -1, "plain numbers are not stored")
    Kit.eq(Probe.PooledNumbers(), 2, "but shown")
end

return T
