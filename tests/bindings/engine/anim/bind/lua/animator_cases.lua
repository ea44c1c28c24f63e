local Kit = require "Kit"
local Animator = Engine.Animator
local T = {}

local function near(actual, expected, what)
    Kit.ok(math.abs(actual - expected) < 1e-4, what .. ": expected " .. expected .. ", got " .. actual)
end

T["play by name, full path and hash, with the state info"] = function()
    local a = Probe.Animator("Hero")
    Kit.ok(a.isInitialized, "initialised")
    Kit.eq(a.layerCount, 2, "layers")
    Kit.eq(a:GetLayerName(1), "Upper", "layer name")
    Kit.ok(a:HasState(0, Animator.StringToHash("Walk")), "state by hash")
    Kit.ok(not a:HasState(1, Animator.StringToHash("Walk")), "not in the other layer")
    local info = a:GetCurrentAnimatorStateInfo(0)
    Kit.ok(getmetatable(info) == Engine.AnimatorStateInfo, "state info class")
    Kit.ok(info:IsName("Idle") and info:IsName("Base Layer.Idle"), "short name and full path")
    Kit.ok(info:IsTag("calm") and not info:IsTag("Idle"), "tag")
    Kit.eq(info.fullPathHash, Animator.StringToHash("Base Layer.Idle"), "full-path hash")
    Kit.eq(info.shortNameHash, Animator.StringToHash("Idle"), "short-name hash")
    Kit.eq(info.length, 1, "length")
    Kit.eq(info.loop, true, "loop")
    Kit.eq(info.normalizedTime, 0, "starts at 0")

    a:Play("Walk")
    a:Update(0.125)
    info = a:GetCurrentAnimatorStateInfo(0)
    Kit.ok(info:IsName("Walk"), "played by name")
    near(info.normalizedTime, 0.25, "advanced by hand")
    Kit.eq(info.length, 0.5, "walk length")
    a:Play("Walk")
    near(a:GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25, "playing the playing state keeps its time")
    a:Play(Animator.StringToHash("Base Layer.Attack"), 0, 0.5)
    info = a:GetCurrentAnimatorStateInfo(0)
    Kit.ok(info:IsName("Attack") and not info.loop, "played by full-path hash")
    near(info.normalizedTime, 0.5, "at the given normalised time")
    a:Play("Wave", -1, 0.25)
    Kit.ok(a:GetCurrentAnimatorStateInfo(1):IsName("Wave"), "layer -1 finds the layer holding it")
    near(a:GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25, "upper layer time")
    a:Play("Nope")
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Attack"), "an unknown state changes nothing")
    Kit.eq(a:GetCurrentAnimatorStateInfo(7).fullPathHash, 0, "a layer out of range gives an empty info")

    -- The player loop steps it, times its speed.
    a:Play("Idle", 0, 0)
    a.speed = 2
    return 3, function()
        near(a:GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2, "three frames of 1/30 s at speed 2")
    end
end

T["cross-fades in fixed and normalised time"] = function()
    local a = Probe.Animator("Hero")
    a:CrossFadeInFixedTime("Walk", 0.5)
    a:Update(0.1)
    Kit.ok(a:IsInTransition(0), "fading")
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Idle"), "the current state stays during the fade")
    local nextInfo = a:GetNextAnimatorStateInfo(0)
    Kit.ok(nextInfo:IsName("Walk"), "next state")
    near(nextInfo.normalizedTime, 0.2, "the next state plays during the fade")
    a:Update(0.4)
    Kit.ok(not a:IsInTransition(0), "faded")
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Walk"), "the next state became current")
    Kit.eq(a:GetNextAnimatorStateInfo(0).fullPathHash, 0, "no next state")

    -- Normalised: a fraction of the current state's length (walk: 0.5 s), the target at a normalised time.
    a:CrossFade("Attack", 0.5, 0, 0.25)
    a:Update(0.2)
    Kit.ok(a:IsInTransition(0), "still fading after 0.2 s of 0.25 s")
    near(a:GetNextAnimatorStateInfo(0).normalizedTime, 0.45, "target started at 0.25")
    a:Update(0.1)
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Attack"), "normalised fade ended")

    a:CrossFadeInFixedTime(Animator.StringToHash("Idle"), 1, 0, 0.5)
    a:Update(0)
    near(a:GetNextAnimatorStateInfo(0).normalizedTime, 0.5, "fixed offset in seconds")
    a:StopPlayback()
    Kit.ok(not a:IsInTransition(0), "stopped")
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Attack"), "stopping keeps the current state")
    a:CrossFade("Wave", 0)
    Kit.ok(a:GetCurrentAnimatorStateInfo(1):IsName("Wave"), "a zero fade switches at once")
end

T["parameters by name and hash, in the controller's order"] = function()
    local a = Probe.Animator("Hero")
    local names = a:GetParameterNames()
    Kit.eq(table.concat(names, ","), "ToWalk,toIdle,speed,mode", "names in order")
    Kit.eq(a.parameterCount, 4, "count")
    local Type = Engine.AnimatorControllerParameterType
    Kit.ok(a:GetParameterType(0) == Type.Trigger and a:GetParameterType(1) == Type.Bool, "trigger, bool")
    Kit.ok(a:GetParameterType(2) == Type.Float and a:GetParameterType(3) == Type.Int, "float, int")
    Kit.eq(a:GetFloat("speed"), 0.5, "float default")
    Kit.eq(a:GetInteger("mode"), 2, "int default")
    Kit.eq(a:GetBool("toIdle"), false, "bool default")

    a:SetFloat("speed", 1.5)
    Kit.eq(a:GetFloat(Animator.StringToHash("speed")), 1.5, "set by name, read by hash")
    a:SetInteger(Animator.StringToHash("mode"), 9)
    Kit.eq(a:GetInteger("mode"), 9, "set by hash")
    a:SetFloat("mode", 4)
    Kit.eq(a:GetInteger("mode"), 9, "a float setter leaves an int alone")
    a:SetFloat("nope", 1)
    Kit.eq(a:GetFloat("nope"), 0, "unknown names read 0")

    a:SetTrigger("ToWalk")
    a:ResetTrigger("ToWalk")
    a:Update(0.1)
    Kit.ok(not a:IsInTransition(0), "a reset trigger starts nothing")
    a:SetTrigger("ToWalk")
    Kit.eq(a:GetBool("ToWalk"), true, "a set trigger reads true")
    a:Update(0.1)
    Kit.ok(a:IsInTransition(0), "the trigger started its transition")
    Kit.eq(a:GetBool("ToWalk"), false, "and was used up")
    a:Update(0.5)
    a:SetBool("toIdle", true)
    a:Update(0.01)
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Idle"), "a bool drives the way back")
end

T["an override controller replaces a clip for every animator holding it"] = function()
    local base = Probe.Controller()
    local clips = {}
    for _, clip in ipairs(base.animationClips) do
        clips[clip.name] = clip
    end
    Kit.eq(clips.wave.length, 2, "clips of the controller")
    Kit.eq(clips.walk.isLooping, true, "loop flag")

    local o = Engine.AnimatorOverrideController.New(base)
    Kit.ok(rawequal(o.runtimeAnimatorController, base), "made from its base")
    Kit.eq(o.overridesCount, 4, "one slot a base clip")
    Kit.eq(o:get_Item("walk"), nil, "no replacement yet")
    local a, b = Probe.Animator("A"), Probe.Animator("B")
    a.runtimeAnimatorController = o
    b.runtimeAnimatorController = o
    Kit.ok(a.hasOverrideController and rawequal(b.runtimeAnimatorController, o), "both hold the override")
    a:Play("Walk")
    b:Play("Walk")
    Kit.eq(a:GetCurrentAnimatorStateInfo(0).length, 0.5, "the base clip plays")

    o:set_Item("walk", clips.wave)
    Kit.ok(rawequal(o:get_Item("walk"), clips.wave), "replacement by name")
    Kit.ok(rawequal(o:get_Item(clips.walk), clips.wave), "replacement by clip")
    Kit.eq(a:GetCurrentAnimatorStateInfo(0).length, 2, "seen by the first animator")
    Kit.eq(b:GetCurrentAnimatorStateInfo(0).length, 2, "and by the second")
    o:set_Item(clips.walk, nil)
    Kit.eq(b:GetCurrentAnimatorStateInfo(0).length, 0.5, "null restores the base clip")

    -- A packed override plays its own clip and its events.
    local packed = Probe.Override()
    Kit.eq(packed:get_Item("walk").name, "run", "packed replacement")
    a.runtimeAnimatorController = packed
    Kit.ok(a:GetCurrentAnimatorStateInfo(0):IsName("Idle"), "re-assigning starts over")
    a:Play("Walk")
    Kit.eq(a:GetCurrentAnimatorStateInfo(0).length, 0.25, "the packed clip plays")
    Probe.Events(a)
    a:Update(0.15)
    Kit.eq(Probe.Events(a), "audio:run", "its event fired")
    packed.runtimeAnimatorController = base
    Kit.eq(packed.overridesCount, 4, "a new base keeps the slots")
    Kit.eq(packed:get_Item("walk"), nil, "and drops the replacements")
end

T["clip events made by scripts fire once by method name"] = function()
    local a = Probe.Animator("Hero")
    local wave
    for _, clip in ipairs(Probe.Controller().animationClips) do
        if clip.name == "wave" then wave = clip end
    end
    local e = Engine.AnimationEvent.New()
    e.time = 0.5
    e.functionName = "audio"
    e.stringParameter = "wave"
    e.intParameter = 3
    e.floatParameter = 0.25
    Kit.eq(e.objectReferenceParameter, nil, "no object")
    e.objectReferenceParameter = a
    Kit.ok(rawequal(e.objectReferenceParameter, a), "object argument")
    wave:AddEvent(e)
    e.functionName = "changed later"
    local events = wave.events
    Kit.eq(#events, 1, "one event")
    Kit.eq(events[1].functionName, "audio", "added as a copy")
    Kit.eq(events[1].intParameter, 3, "int argument")
    Kit.eq(events[1].floatParameter, 0.25, "float argument")
    events[1].time = 1.5
    Kit.eq(wave.events[1].time, 0.5, "reading gives copies")

    a:Play("Wave", 1, 0)
    Probe.Events(a)
    a:Update(0.4)
    Kit.eq(Probe.Events(a), "", "not yet")
    a:Update(0.2)
    Kit.eq(Probe.Events(a), "footstep,audio:wave", "both layers' events, once")
    a:Update(0.3)
    Kit.eq(Probe.Events(a), "", "not again")
    local silent = Engine.AnimationEvent.New()
    silent.time = 1
    silent.functionName = "nobodyListens"
    wave.events = {silent, e}
    Kit.eq(#wave.events, 2, "assigning a list replaces the events")
    a:Update(0.6)
    Kit.eq(Probe.Events(a), "footstep", "a name with no receiver is harmless; the base layer looped")
    wave.events = {}
    Kit.eq(#wave.events, 0, "cleared")
end

T["component settings and enumerations"] = function()
    local a = Probe.Animator("Hero")
    Kit.ok(a.cullingMode == Engine.AnimatorCullingMode.AlwaysAnimate, "culling default")
    a.cullingMode = Engine.AnimatorCullingMode.CullCompletely
    Kit.ok(a.cullingMode == Engine.AnimatorCullingMode.CullCompletely, "culling set")
    a.updateMode = Engine.AnimatorUpdateMode.UnscaledTime
    Kit.ok(a.updateMode == Engine.AnimatorUpdateMode.UnscaledTime, "update mode set")
    a.keepAnimatorStateOnDisable = true
    Kit.eq(a.keepAnimatorStateOnDisable, true, "keep state")
    Kit.eq(a.avatar, nil, "no avatar")
    Kit.eq(a.isHuman, false, "not human")
    Kit.eq(a:GetBoneTransform(Engine.HumanBodyBones.Head), nil, "no bones without an avatar")
    Kit.eq(Engine.HumanBodyBones.Hips:ToInt(), 0, "bone numbering")
    a:SetLookAtWeight(0.5, 0.25)
    a:SetLookAtPosition(Engine.Vector3.New(1, 2, 3))
    a.runtimeAnimatorController = nil
    Kit.eq(a.isInitialized, false, "no controller, not initialised")
    Kit.eq(a.parameterCount, 0, "no parameters")
    a:Play("Idle")
    a:Update(0.1)
end

T["argument errors name the member"] = function()
    local a = Probe.Animator("Hero")
    local o = Engine.AnimatorOverrideController.New()
    Kit.table({
        {"Play without a state", function() a:Play() end, nil, "invalid arguments to method: Engine.Animator.Play"},
        {"Play with a table", function() a:Play({}) end, nil, "invalid arguments to method: Engine.Animator.Play"},
        {"Play with a string layer", function() a:Play("Idle", "x") end, nil,
         "invalid arguments to method: Engine.Animator.Play"},
        {"CrossFade without a duration", function() a:CrossFade("Walk") end, nil,
         "invalid arguments to method: Engine.Animator.CrossFade"},
        {"SetFloat without a value", function() a:SetFloat("speed") end, nil,
         "invalid arguments to method: Engine.Animator.SetFloat"},
        {"SetBool with a number", function() a:SetBool("toIdle", 1) end, nil,
         "invalid arguments to method: Engine.Animator.SetBool"},
        {"state info without a layer", function() a:GetCurrentAnimatorStateInfo() end, nil,
         "Animator.GetCurrentAnimatorStateInfo: expected 2 arguments, got 1"},
        {"state info with a string layer", function() a:GetCurrentAnimatorStateInfo("x") end, nil,
         "number expected, got string"},
        {"a read-only property", function() a.isInitialized = false end, nil, "isInitialized"},
        {"override from a number", function() Engine.AnimatorOverrideController.New(5) end, nil,
         "invalid arguments to ctor method: Engine.AnimatorOverrideController.New"},
        {"override item of a number", function() o:get_Item(5) end, nil,
         "invalid arguments to method: Engine.AnimatorOverrideController.get_Item"},
        {"speed from a string", function() a.speed = "fast" end, nil, "number expected, got string"},
        {"a controller of the wrong class", function() a.runtimeAnimatorController = a end, nil,
         "RuntimeAnimatorController expected"},
        {"an event name from a number", function() Engine.AnimationEvent.New().functionName = {} end, nil,
         "string expected, got table"},
    })
    Engine.Object.DestroyImmediate(a.gameObject)
    Kit.table({
        {"Play", function() a:Play("Idle") end, nil, "on a nil or destroyed object"},
        {"Play with a layer", function() a:Play(0, 0, 0.5) end, nil, "on a nil or destroyed object"},
        {"CrossFade", function() a:CrossFade("Walk", 0.1) end, nil, "on a nil or destroyed object"},
        {"state info", function() a:GetCurrentAnimatorStateInfo(0) end, nil, "on a nil or destroyed object"},
        {"parameter names", function() a:GetParameterNames() end, nil, "on a nil or destroyed object"},
        {"Update", function() a:Update(0.1) end, nil, "on a nil or destroyed object"},
        {"SetFloat", function() a:SetFloat("speed", 1) end, nil, "on a nil or destroyed object"},
        {"Play on nil", function() Animator.Play(nil, "Idle") end, nil, "on a nil or destroyed object"},
    })
    Kit.fails(function() return a.speed end, "attempt to index speed on a nil value", "read of a destroyed one")
end

return T
