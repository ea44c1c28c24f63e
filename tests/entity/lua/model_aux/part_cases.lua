local Kit = require "Kit"
local ModelFactory = Quern.Entity.ModelFactory
local T = {}

local function knight(body)
    local desc = {}
    desc.avatar = "Models/knight"
    desc.body = body
    return ModelFactory.CreateModelAll(desc, function() end, true)
end

local function names(id, part)
    local out = {}
    for i, node in ipairs(ModelFactory.GetModelPartNodes(id, part) or {}) do
        out[i] = node.name .. "@" .. node.transform.parent.gameObject.name
    end
    return table.concat(out, ",")
end

T["a part change keeps the old part on screen until the new clone arrives"] = function()
    local id = knight("Models/cape")
    local log = {}
    local old
    return 10, function()
        old = ModelFactory.GetModelPartNodes(id, "body")[1]
        ModelFactory.AddModelPartWithCallback(id, "body", "Models/glove", function(t) log[#log + 1] = "part " .. t end)
        Kit.ok(rawequal(ModelFactory.GetModelPartNodes(id, "body")[1], old), "the old cape stays while loading")
        local first, second = {}, {}
        first.weapon = "Models/hat"
        second.weapon = "Models/hat"
        ModelFactory.ChangeModelParts(id, first, false, function() log[#log + 1] = "first" end)
        ModelFactory.ChangeModelParts(id, second, false, function() log[#log + 1] = "second" end)
        return 10, function()
            Kit.eq(table.concat(log, ","), "part body,second", "the part's callback, then only the later change's")
            Kit.fails(function() return old.name end, "nil value", "the old cape is gone")
            Kit.eq(names(id, "body"), "Models/glove@Models/knight,GlovePiece@Models/knight",
                "the skinned piece moved beside its clone")
            Kit.eq(names(id, "weapon"), "Models/hat@Models/knight", "weapon added")
            local only = {}
            only.body = "Models/glove"
            local done = false
            ModelFactory.ChangeModelParts(id, only, true, function()
                done = true
                Kit.eq(names(id, "weapon"), "", "removed before the callback")
            end)
            return 5, function()
                Kit.ok(done, "called back")
                ModelFactory.DelModelPart(id, "body")
                Kit.eq(names(id, "body"), "", "deleted")
                ModelFactory.AddModelPart(404, "body", "Models/cape")
            end
        end
    end
end

T["replacing keeps the id and the root; a new controller brings its parameters"] = function()
    local id = knight("Models/cape")
    return 10, function()
        local root = ModelFactory.GetModelObject(id)
        local aux = root:GetComponent("ModelAux")
        Kit.ok(aux:HasParam("speed"), "the first controller's parameter")
        aux:PlayAnimatorWithNTime("Idle", 0.4)
        ModelFactory.ManualRebindAniamtor(id)
        local info = aux.animator:GetCurrentAnimatorStateInfo(0)
        Kit.ok(math.abs(info.normalizedTime - 0.4) < 0.01, "the rebind keeps the playing state")
        local desc = {}
        desc.avatar = "Models/knight2"
        desc.weapon = "Models/hat"
        local replaced = 0
        ModelFactory.ReplaceModelAll(id, desc, function() replaced = replaced + 1 end)
        return 10, function()
            Kit.eq(replaced, 1, "called back once")
            Kit.ok(rawequal(ModelFactory.GetModelObject(id), root), "same root object")
            Kit.ok(root.transform:Find("Body2") ~= nil, "the new content")
            Kit.eq(root.transform:Find("Body"), nil, "the old content is gone")
            Kit.eq(names(id, "weapon"), "Models/hat@Models/knight", "the new parts")
            Kit.eq(names(id, "body"), "", "no old parts")
            Kit.ok(aux:HasParam("jump") and not aux:HasParam("speed"), "the new controller's parameters")
            ModelFactory.AddModelPart(id, "animator", "anim/Knight.controller")
            return 5, function()
                Kit.ok(aux:HasParam("speed") and not aux:HasParam("jump"), "a controller change refreshes them")
            end
        end
    end
end

T["replacing a model still loading drops its creation callback"] = function()
    local log = {}
    local desc = {}
    desc.avatar = "Models/knight2"
    local id = ModelFactory.CreateModelAll(desc, function() log[#log + 1] = "created" end, false)
    local again = {}
    again.avatar = "Models/knight"
    again.body = "Models/cape"
    ModelFactory.ReplaceModelAll(id, again, function() log[#log + 1] = "replaced" end)
    ModelFactory.ReplaceModelAll(404, again, function() log[#log + 1] = "unknown" end)
    return 10, function()
        Kit.eq(table.concat(log, ","), "replaced", "only the replacement calls back")
        local model = ModelFactory.GetModelObject(id)
        Kit.eq(model.name, "Models/knight", "the new content under the same id")
        Kit.eq(model.activeSelf, false, "with the first load's show flag")
        Kit.eq(names(id, "body"), "Models/cape@Models/knight", "and its parts")
    end
end

return T
