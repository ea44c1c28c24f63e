local Kit = require "Kit"
local ModelFactory = Quern.Entity.ModelFactory
local T = {}

local function knight()
    local desc = {}
    desc.avatar = "Models/knight"
    desc.body = "Models/cape"
    return ModelFactory.CreateModelAll(desc, function() end, true)
end

T["the model component drives its animator and calls the table bound last"] = function()
    local id = knight()
    return 10, function()
        local model = ModelFactory.GetModelObject(id)
        local aux = model:GetComponent("ModelAux")
        Kit.ok(aux.animator ~= nil, "the animator of the root")
        Kit.ok(aux:SetFloatParam("speed", 1.5), "a declared parameter")
        Kit.eq(aux:GetFloatParam("speed"), 1.5, "read back")
        Kit.eq(aux:SetBoolParam("missing", true), false, "an undeclared one")
        Kit.ok(aux:HasParam("toIdle"), "listed")
        aux:PlayAnimatorIfNot("Walk")
        Kit.eq(aux:GetAnimationLength("Walk"), 0.5, "walking")
        Kit.eq(aux:GetAnimationLength("Idle"), 0, "not the current state")

        local got = {}
        local first = {}
        function first.onAnimEventEffect(self, path) got[#got + 1] = "first " .. path end
        aux:BindLuaObj(first)
        Probe.Fire(model, "effect", "Effects/Spark.prefab", 0)
        local second = {}
        function second.onAnimEventEffect(self, path) got[#got + 1] = (self == second and "second " or "? ") .. path end
        aux:BindLuaObj(second)
        Probe.Fire(model, "effect", "Effects/Spark.prefab", 0)
        Kit.eq(table.concat(got, ","), "first Effects/Spark.prefab,second Effects/Spark.prefab",
            "the script receives the event, with its own table")
        Kit.eq(Probe.Spawned("Effects/Spark.prefab"), 0, "nothing spawned while a table is bound")

        aux:SetFootStepList({"Audios/SFX/UI/click.wav"})
        Probe.Fire(model, "footstep", "", 0)
        Kit.eq(Probe.LastSfx(), "Audios/SFX/UI/click.wav", "a foot step from the list")
        aux:SetVoiceGender(0)
        Kit.ok(aux:GetModelHeight() > 0, "a height")
        aux:ShowAllParts()
        aux:SetShadowReceiveEnabled(true)
        aux:SetShaderLodHigh()
        aux:PlayAnimatorByDuration("Idle", 0.2)
        aux:PlayAnimatorByDuration(Probe.Hash("Walk"), 0)
    end
end

T["recolouring and clip sets are reachable from scripts"] = function()
    local id = knight()
    return 10, function()
        local tint = BrixFramework.RecolorHelper.GetConfigTintColor(12)
        Kit.ok(math.abs(tint.g - 128 / 255) < 1e-5, "the tint of the record")
        Kit.eq(BrixFramework.RecolorHelper.ApplyRecoloration(id, "body", 12), true, "applied")
        Kit.eq(BrixFramework.RecolorHelper.ApplyRecoloration(id, "body", 404), false, "unknown configuration")
        BrixFramework.RecolorHelper.RemoveRecoloration(id, "body")
        local clip
        Quern.Entity.AnimationFactory.GetAnimationClip("anim/Extra.anim", "dance", Quern.LoaderMode.Sync,
            function(c) clip = c end)
        Kit.eq(clip.name, "dance", "the clip of the set")
        local swapped = false
        local aux = ModelFactory.GetModelObject(id):GetComponent("ModelAux")
        aux:AnimatorToOverride()
        Quern.Entity.AnimationFactory.ChangeAnimation(aux.animator, "idle", "anim/Extra.anim", "bow",
            Quern.LoaderMode.Sync, function() swapped = true end)
        Kit.ok(swapped, "swapped on the override controller")
        Quern.Entity.AnimationFactory.ReleaseRuntimeAnimation()
    end
end

return T
