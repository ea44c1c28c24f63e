local Kit = require "Kit"
local EntityFactory = Quern.Entity.EntityFactory
local ModelFactory = Quern.Entity.ModelFactory
local T = {}

local kHero = {avatar = "Models/hero", body = "Models/shield", weapon = "Models/sword", face = "", hair = 3}

local function fresh()
    EntityFactory.Instance = EntityFactory.New()
    ModelFactory.Instance = ModelFactory.New()
end

T["a model loads, assembles its parts, calls back once and hangs on an entity"] = function()
    fresh()
    local got = {}
    local id = ModelFactory.CreateModelAll(kHero, function(mid) got[#got + 1] = mid end, true)
    Kit.ok(id > 0, "an id")
    Kit.eq(#got, 0, "loading")
    Kit.eq(ModelFactory.GetModelObject(id), nil, "no object before the load ends")
    return 10, function()
        Kit.eq(table.concat(got, ","), tostring(id), "called back once with the id")
        local model = ModelFactory.GetModelObject(id)
        Kit.eq(model.name, "Models/hero", "named after the avatar path")
        Kit.eq(model.transform.parent.gameObject.name, "TempLoadRoot", "made under the load root")
        local weapon = ModelFactory.GetModelPartNodes(id, "weapon")
        Kit.eq(#weapon, 1, "one weapon node")
        Kit.eq(weapon[1].name, "Models/sword", "named after the part path")
        Kit.ok(rawequal(weapon[1].transform.parent, model.transform), "under the model root")
        Kit.eq(#ModelFactory.GetModelPartNodes(id, "hair"), 0, "a number is not a path")
        local e = EntityFactory.CreateEntity(1, "Hero", "players")
        e:InitModelAfterLoaded(model)
        Kit.ok(math.abs(e.topRoot.localPosition.y - 1.8) < 1e-4, "top root over the template's head")

        -- A second model of the same templates finds them loaded: the callback runs inside the call.
        local inside
        local second = ModelFactory.CreateModelAll(kHero, function(mid) inside = mid end, false)
        Kit.eq(inside, second, "callback inside the call")
        Kit.eq(second, id + 1, "ids rise by one")
        Kit.eq(ModelFactory.GetModelObject(second).activeSelf, false, "hidden when asked")
        ModelFactory.ShowModelAll(second, false)
        Kit.eq(ModelFactory.GetModelObject(second).activeSelf, true, "ShowModelAll activates whatever the flag")
        ModelFactory.ScaleModelAll(second, 2)
        Kit.eq(ModelFactory.GetModelObject(second).transform.localScale.y, 2, "scaled")
        ModelFactory.SetModelLayer(second, 32)
        ModelFactory.SetModelLayer(second, -1)
        Kit.eq(weapon[1].layer, 0, "out-of-range layers do nothing")
        ModelFactory.SetModelLayer(second, 5)
        Kit.eq(ModelFactory.GetModelPartNodes(second, "weapon")[1].layer, 5, "layer on every descendant")
        ModelFactory.ReleaseModel(second)
        Kit.eq(ModelFactory.GetModelObject(second), nil, "released")
        ModelFactory.ReleaseModel(second)
        Kit.eq(ModelFactory.CreateModelAll({}, nil, true), second + 1, "ids are never reused")
    end
end

T["a missing avatar completes with the load-failed object"] = function()
    fresh()
    local got
    local id = ModelFactory.CreateModelAll({avatar = 12, body = ""}, function(mid) got = mid end, true)
    Kit.eq(got, id, "completes at once")
    Kit.eq(ModelFactory.GetModelObject(id).name, "--LoadFailed--", "the empty object")
    local missing
    local bad = ModelFactory.CreateModelAll({avatar = "Models/none", weapon = "Models/sword"},
                                           function(mid) missing = mid end, true)
    return 10, function()
        Kit.eq(missing, bad, "a failed avatar still calls back")
        local model = ModelFactory.GetModelObject(bad)
        Kit.eq(model.name, "--LoadFailed--Models/none", "named after the path")
        Kit.eq(#ModelFactory.GetModelPartNodes(bad, "weapon"), 0, "no parts without a model component")
    end
end

T["a model released while loading never calls back"] = function()
    fresh()
    local called = false
    local id = ModelFactory.CreateModelAll({avatar = "Models/hero"}, function() called = true end, true)
    ModelFactory.ReleaseModel(id)
    Kit.eq(ModelFactory.GetModelObject(id), nil, "gone")
    Kit.eq(ModelFactory.GetModelObject(999), nil, "unknown id")
    ModelFactory.ScaleModelAll(999, 2)
    return 10, function()
        Kit.eq(called, false, "no callback")
    end
end

return T
