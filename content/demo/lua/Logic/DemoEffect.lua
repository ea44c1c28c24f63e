-- A pooled effect: spawned, ended into its pool, and handed out again.
DemoEffect = DemoEffect or {}

local PATH = "Effects/DemoSpark.prefab"

function DemoEffect.Run()
    local factory = BrixFramework.EffectFactory
    factory.Init()
    factory.CreateEffectAsync(PATH, function(first)
        first:TurnOn()
        print("Saltmarch demo: effect spawned " .. first:GetInstanceID())
        first:TurnOffAndDespawn()
        print("Saltmarch demo: effect ended " .. first:GetInstanceID())
        factory.CreateEffectAsync(PATH, function(again)
            again:TurnOn()
            local same = again:GetInstanceID() == first:GetInstanceID()
            print("Saltmarch demo: effect spawned " .. again:GetInstanceID() .. (same and " (reused)" or ""))
        end)
    end)
end
