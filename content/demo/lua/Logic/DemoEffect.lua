-- A pooled effect: spawned, ended into its pool, and handed out again.
DemoEffect = DemoEffect or {}

local PATH = "Effects/DemoSpark.prefab"

-- A few frames into the effect, the sparks its burst emitted.
function DemoEffect.CountSparks(effect)
    local sparks = effect.transform:Find("Sparks").gameObject:GetComponent("ParticleSystem")
    local frames = 0
    local step
    step = function()
        frames = frames + 1
        if frames == 3 then
            UpdateBeat:Remove(step)
            print("Saltmarch demo: effect sparks simulated, " .. sparks.particleCount .. " particles alive")
        end
    end
    UpdateBeat:Add(step)
end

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
            DemoEffect.CountSparks(again)
        end)
    end)
end
