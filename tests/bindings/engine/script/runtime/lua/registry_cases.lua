local Kit = require "Kit"
local T = {}

T["the module tree holds the system and engine classes where the registry puts them"] = function()
    Kit.table({
        {"scene animations in System", function() return type(System.SceneAnimationMgr.PlaySceneAnimation) end,
         "function"},
        {"not global", function() return rawget(_G, "SceneAnimationMgr") end, nil},
        {"navigation agent", function() return Engine.AI.NavMeshAgent ~= nil end, true},
        {"navigation queries", function() return Engine.AI.NavMesh.AllAreas end, -1},
        {"navigation path", function() return Engine.AI.NavMeshPath.New().status end, 2},
        {"web request", function() return Engine.Networking.WebRequest.New("GET", "http://127.0.0.1:1/x").method end,
         "GET"},
        {"shake monitor base in BrixFramework",
         function() return BrixFramework.SingletonManagerBehaviour_BrixFramework_ShakeMonitor ~= nil end, true},
        {"and no longer global", function() return rawget(_G, "SingletonManagerBehaviour_BrixFramework_ShakeMonitor") end,
         nil},
        {"AOI base", function() return BrixFramework.SingletonManagerBehaviour_BrixFramework_AOI ~= nil end, true},
        {"trigger system base",
         function() return BrixFramework.SingletonManagerBehaviour_BrixFramework_TriggerSystem ~= nil end, true},
        {"weather system base",
         function() return BrixFramework.SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystem ~= nil end,
         true},
    })
end

T["classes registered before their base still inherit its members"] = function()
    -- The global classes come first, before the engine module that holds their base.
    local go = Engine.GameObject.New("Touch")
    local button = Test.Scene.AddTouchButton(go)
    Kit.eq(button.enabled, true, "a behaviour's property through the base linked later")
    button.enabled = false
    Kit.eq(button.enabled, false, "and its setter")
    Kit.ok(rawequal(button.gameObject, go), "a component's member two levels up")
    local monitor = BrixFramework.ShakeMonitor
    Kit.eq(type(monitor.StartShakeMonitor), "function", "own member")
    Kit.ok(rawget(monitor, "Instance") == nil and monitor.Instance == monitor.Instance, "Instance from its base")
    Engine.Object.DestroyImmediate(go)
end

T["plain objects of classes without a script surface are held as System.Object"] = function()
    local held = Test.Scene.Unregistered()
    Kit.ok(held ~= nil, "pushed")
    Kit.ok(getmetatable(held) == System.Object, "as the run time's own object class")
    Kit.ok(rawequal(held, Test.Scene.Unregistered()), "the same object pushes the same value")
    Kit.eq(held.anything, nil, "no members")
end

return T
