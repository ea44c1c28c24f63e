local Kit = require "Kit"
local AudioFactory = BrixFramework.AudioFactory
local AudioType = BrixFramework.AudioType
local EffectFactory = BrixFramework.EffectFactory
local EffectController = BrixFramework.EffectController
local EntityFactory = Quern.Entity.EntityFactory
local ModelFactory = Quern.Entity.ModelFactory
local MovieFactory = Quern.Movie.MovieFactory
local T = {}

local kClick = "Audios/SFX/UI/click.wav"
local kOpen = "Audios/SFX/UI/open.wav"
local kSpark = "Effects/Spark.prefab"

T["audio clips are cached per type and released by path, type or all"] = function()
    local clip = AudioFactory.CreateAudioClipSync(kClick, AudioType.UISfx)
    Kit.ok(clip ~= nil, "clip loaded")
    Kit.eq(clip.name, kClick, "named after its path")
    Kit.eq(Probe.CachedCount(AudioType.UISfx), 1, "cached under its type")
    Kit.eq(Probe.CachedCount(AudioType.SFX), 0, "not under another type")
    local got
    AudioFactory.CreateAudioClipAsync(kClick, function(c) got = c end, AudioType.UISfx)
    Kit.ok(rawequal(got, clip), "a cached clip calls back at once")
    Kit.eq(AudioFactory.CreateAudioClipSync("Audios/missing.wav", AudioType.SFX), nil, "missing clip")
    local host = {}
    AudioFactory.CreateAudioClipAsync(kOpen, System.Action_Engine_AudioClip(function(self, c) self.clip = c end, host),
                                      AudioType.Music)
    Kit.eq(host.clip, nil, "an uncached clip loads later")
    return 10, function()
        Kit.ok(host.clip ~= nil, "the delegate got the clip with its table")
        Kit.eq(Probe.CachedCount(AudioType.Music), 1, "async load cached")
        AudioFactory.CreateAudioClipSync(kOpen, AudioType.Vocal)
        AudioFactory.ReleaseAudio(kClick)
        Kit.eq(Probe.CachedCount(AudioType.UISfx), 0, "released by path")
        AudioFactory.ReleaseAudioByType(AudioType.Music)
        Kit.eq(Probe.CachedCount(AudioType.Music), 0, "released by type")
        Kit.eq(Probe.CachedCount(AudioType.Vocal), 1, "other types kept")
        AudioFactory.CleanAllAudio()
        Kit.eq(Probe.CachedCount(AudioType.Vocal), 0, "all released")
        Kit.ok(rawequal(AudioFactory.Instance, AudioFactory.Instance), "one instance")
        Kit.ok(not rawequal(AudioFactory.New(), AudioFactory.Instance), "New makes a detached object")
    end
end

T["audio types are read-only values with IntToEnum"] = function()
    Kit.ok(rawequal(AudioType.IntToEnum(3), AudioType.Vocal), "IntToEnum")
    Kit.eq(AudioType.Noise:ToInt(), 4, "Noise")
    Kit.eq(AudioType.Music:ToInt(), 0, "Music")
    Kit.eq(tostring(AudioType.UISfx), "UISfx", "printed name")
    Kit.fails(function() AudioType.SFX = 7 end)
    Kit.eq(AudioType.SFX:ToInt(), 1, "value kept")
end

T["effects come from their pool and go back to it"] = function()
    local e = EffectFactory.CreateEffectSync(kSpark)
    Kit.ok(getmetatable(e) == EffectController, "an effect controller")
    Kit.eq(e.gameObject.activeSelf, true, "active while in use")
    e.turnOn = true
    e:TurnOffAndDespawn()
    Kit.eq(e.turnOn, false, "turned off")
    Kit.eq(Probe.PooledCount(kSpark), 1, "back in its pool")
    local host = {}
    EffectFactory.CreateEffectAsync(kSpark, System.Action_BrixFramework_EffectController(function(self, c)
        self.effect = c
    end, host))
    Kit.ok(rawequal(host.effect, e), "the pooled instance is handed out again")
    Kit.eq(Probe.PooledCount(kSpark), 0, "taken from the pool")
    EffectFactory.ReleaseEffect(e)
    Kit.eq(Probe.PooledCount(kSpark), 1, "released")
    Kit.eq(EffectFactory.CreateEffectSync("Effects/Missing.prefab"), nil, "missing template")
    Kit.ok(rawequal(EffectFactory.Instance, EffectFactory.Instance), "one instance")
end

T["the factory's caches and the controller's link and mount fields reach scripts"] = function()
    local e = EffectFactory.CreateEffectSync(kSpark)
    local cache = EffectFactory.loaderDict
    Kit.ok(cache[kSpark] ~= nil and cache[kSpark].Asset ~= nil, "one loader under the path as given")
    EffectFactory.loaderDict = {}
    Kit.eq(next(EffectFactory.loaderDict), nil, "written")
    EffectFactory.loaderDict = cache
    Kit.ok(rawequal(EffectFactory.loaderDict[kSpark], cache[kSpark]), "written back")
    Kit.eq(next(EffectFactory.scaleEffectDict), nil, "nothing under the time scale")
    EffectFactory.AddEffectInScaleDict(e)
    local timeLine, flag = next(EffectFactory.scaleEffectDict)
    Kit.ok(flag == true and rawequal(timeLine, e.gameObject:GetComponent("TimeLine")), "the effect's time line")
    EffectFactory.scaleEffectDict = {}
    Kit.eq(next(EffectFactory.scaleEffectDict), nil, "cleared")

    Kit.eq(EffectController.MOUNTMAP[1], "", "the first mount point is the target itself")
    Kit.ok(#EffectController.MOUNTMAP > 1, "bone paths by mount point")
    Kit.ok(e.playControl == nil or getmetatable(e.playControl) ~= nil, "the playback component")
    Kit.eq(e.linkNodeStart, nil, "no link yet")
    e.linkNodeStart = e.transform
    e.linkNodeEnd = e.transform
    Kit.ok(rawequal(e.linkNodeStart, e.transform) and rawequal(e.linkNodeEnd, e.transform), "link ends written")
    Kit.eq(e.linkRender, nil, "no line")
    e.linkNodeStart = nil
    e.linkNodeEnd = nil
    EffectFactory.ReleaseEffect(e)
end

T["entities are created, found and released through the factory instance"] = function()
    Kit.eq(EntityFactory.CreateEntity(7, "Hero", "players"), nil, "nothing without an instance")
    EntityFactory.Instance = EntityFactory.New()
    local hero = EntityFactory.CreateEntity(7, "Hero", "players")
    Kit.ok(getmetatable(hero) == Quern.Entity.EntityController, "an entity controller")
    Kit.eq(hero.gameObject.name, "Hero 7", "object name")
    Kit.ok(rawequal(EntityFactory.GetEntity(7), hero.gameObject), "found by id")
    EntityFactory.CreateEntity(8, "Npc", "players")
    EntityFactory.ReleaseEntity(8)
    Kit.eq(EntityFactory.GetEntity(8), nil, "released by id")
    EntityFactory.ReleaseEntities("players")
    Kit.eq(EntityFactory.GetEntity(7), nil, "released with its group")
    return 1, function()
        Kit.fails(function() return hero.gameObject end, "on a nil value", "destroyed entity")
    end
end

T["factory instances are script-settable statics"] = function()
    local models = ModelFactory.New()
    ModelFactory.Instance = models
    Kit.ok(rawequal(ModelFactory.Instance, models), "model factory instance")
    ModelFactory.Instance = nil
    Kit.eq(ModelFactory.Instance, nil, "cleared")
    local movies = MovieFactory.New()
    MovieFactory.Instance = movies
    Kit.ok(rawequal(MovieFactory.Instance, movies), "movie factory instance")
    Kit.eq(MovieFactory.IsAsyc, true, "asynchronous by default")
    MovieFactory.IsAsyc = false
    Kit.eq(MovieFactory.IsAsyc, false, "switch written")
    local entities = EntityFactory.New()
    EntityFactory.Instance = entities
    Kit.ok(rawequal(EntityFactory.Instance, entities), "entity factory instance")
end

T["wrong arguments fail with the binding's texts"] = function()
    local e = EffectFactory.CreateEffectSync(kSpark)
    Kit.table({
        {"too few", function() return EffectFactory.CreateEffectSync() end, nil,
         "BrixFramework.EffectFactory.CreateEffectSync: expected 1 arguments, got 0"},
        {"wrong type", function() return EntityFactory.CreateEntity("x", "Hero", "g") end, nil,
         "bad argument #1 (number expected, got string)"},
        {"enum expected", function() return AudioFactory.CreateAudioClipSync(kClick, "UISfx") end, nil,
         "AudioType expected"},
        {"ctor with an argument", function() return EntityFactory.New(1) end, nil,
         "invalid arguments to ctor method: Quern.Entity.EntityFactory.New"},
        {"model ctor", function() return ModelFactory.New({}) end, nil,
         "invalid arguments to ctor method: Quern.Entity.ModelFactory.New"},
        {"no object", function() return EffectController.TurnOffAndDespawn(nil) end, nil, "TurnOffAndDespawn"},
    })
    EffectFactory.ReleaseEffect(e)
end

return T
