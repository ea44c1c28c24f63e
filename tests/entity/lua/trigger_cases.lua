local Kit = require "Kit"
local EntityFactory = Quern.Entity.EntityFactory
local TriggerFactory = Quern.Entity.TriggerFactory
local NpcLink = Quern.Entity.NpcLink
local Event = Quern.Entity.ENTITY_DELEGATE_EVENT
local Vector3 = Engine.Vector3
local GameObject = Engine.GameObject
local Object = Engine.Object
local T = {}

T["trigger markers: capsule, box, mess, delete, and the entity walking in"] = function()
    EntityFactory.Instance = EntityFactory.New()
    TriggerFactory.AddTrigger(5, Vector3.New(0, 0, 20), 2)
    local t5 = GameObject.Find("Trigger_5")
    Kit.eq(t5.transform.parent.gameObject.name, "TriggerRoot", "under the trigger root")
    Kit.eq(t5.layer, Probe.Layer("Trigger"), "on the trigger layer")
    Kit.eq(t5.transform.position.z, 20, "placed")
    Kit.eq(Probe.Colliders(t5), "CapsuleCollider trigger", "a capsule")
    TriggerFactory.AddTrigger(5, Vector3.New(0, 0, 20), 2)
    Kit.eq(Probe.Colliders(t5), "CapsuleCollider trigger,CapsuleCollider trigger", "a second capsule, as scripts expect")
    TriggerFactory.AddBoxTrigger(6, Vector3.New(10, 0, 0), Vector3.New(2, 2, 2), 90)
    TriggerFactory.AddBoxTrigger(6, Vector3.New(10, 0, 0), Vector3.New(4, 4, 4), 90)
    local t6 = GameObject.Find("Trigger_6")
    Kit.eq(Probe.Colliders(t6), "BoxCollider trigger", "one box, reused")
    Kit.ok(math.abs(t6.transform.eulerAngles.y - 90) < 1e-3, "yawed")
    TriggerFactory.AddMessTrigger(7, Vector3.New(1, 2, 3), Vector3.New(1, 1, 1), 0)
    Kit.eq(Probe.Colliders(GameObject.Find("Trigger_7")), "", "no collider")
    TriggerFactory.DelTrigger(7)
    TriggerFactory.DelTrigger(70)

    local hero = EntityFactory.CreateEntity(1, "Hero", "players")
    local log = {}
    hero:RegisterDelegate(Event.OnEnterTrigger, function(s) log[#log + 1] = "enter " .. s end)
    hero:RegisterDelegate(Event.OnExitTrigger, function(s) log[#log + 1] = "exit " .. s end)
    hero.CanTrigger = true
    hero.transform.position = Vector3.New(10, 0, 0)
    return 2, function()
        Kit.eq(table.concat(log, ","), "enter 6", "walked into the box")
        Kit.eq(GameObject.Find("Trigger_7"), nil, "deleted")
        TriggerFactory.Enable(false)
        TriggerFactory.Enable(true)
    end
end

T["NPCs queue until the manager connects, then are announced as they come"] = function()
    local log = {}
    local a = Probe.MakeNpc(11, true)
    local b = Probe.MakeNpc(12, false)
    local c = Probe.MakeNpc(13, false)
    Object.DestroyImmediate(c)
    local mgr
    mgr = {
        OnStaticNpcLoaded = function(self, id, ctrl)
            log[#log + 1] = "load " .. id .. (ctrl ~= nil and " ctrl" or "")
            Kit.ok(rawequal(self, mgr), "the manager table first")
        end,
        OnStaticNpcUnloaded = function(self, id) log[#log + 1] = "unload " .. id end,
    }
    Kit.ok(rawequal(NpcLink.ConnectMgr(mgr), NpcLink.Instance), "returns the instance")
    Kit.eq(table.concat(log, ","), "load 11 ctrl,load 12", "queued NPCs in order, the departed one unannounced")
    Probe.MakeNpc(14, false)
    Object.DestroyImmediate(b)
    Kit.eq(table.concat(log, ","), "load 11 ctrl,load 12,load 14,unload 12", "announced as they come and go")
    NpcLink.ConnectMgr({})
    Probe.MakeNpc(15, false)
    Kit.eq(#log, 4, "a manager without functions hears nothing")
end

return T
