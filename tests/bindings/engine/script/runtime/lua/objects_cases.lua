local Kit = require "Kit"
local GameObject, Object, Vector3 = Engine.GameObject, Engine.Object, Engine.Vector3
local T = {}

T["the same object pushes the same value"] = function()
    local go = GameObject.New("same")
    Kit.ok(rawequal(go.transform, go.transform), "transform twice")
    Kit.ok(rawequal(GameObject.Find("same"), go), "found again")
    Kit.ok(rawequal(go.transform.gameObject, go), "through the component")
    Kit.eq(go.name, "same", "inherited name")
    Kit.eq(go.transform.name, "same", "a component is named after its object")
    go.transform.name = "renamed"
    Kit.eq(go.name, "renamed", "renamed through the component")
    go.name = "same"
    Kit.ok(string.find(tostring(go), "same", 1, true), "printed")
end

T["a destroyed object reads as nil"] = function()
    local go = GameObject.New("gone")
    local t = go.transform
    Object.DestroyImmediate(go)
    Kit.eq(GameObject.Find("gone"), nil, "pushed after destruction")
    Kit.fails(function() return t.position end, "attempt to index position on a nil value")
    Kit.fails(function() return go.activeSelf end, "attempt to index activeSelf on a nil value")
    Kit.fails(function() go.name = "again" end, "attempt to index name on a nil value")
    Kit.fails(function() go:SetActive(false) end, "SetActive on a nil or destroyed object")
    Kit.eq(tostring(go), "null", "printed")
end

T["engine object equality"] = function()
    local a, b = GameObject.New("a"), GameObject.New("b")
    Kit.ok(a ~= b, "two live objects differ")
    Kit.ok(a.transform.gameObject == a, "same object")
    Object.DestroyImmediate(a)
    Object.DestroyImmediate(b)
    Kit.ok(a == b, "destroyed handles are equal")
end

T["scene graph members"] = function()
    local parent, child = GameObject.New("p"), GameObject.New("c")
    child.transform:SetParent(parent.transform, false)
    Kit.eq(parent.transform.childCount, 1, "child count")
    Kit.ok(rawequal(parent.transform:GetChild(0), child.transform), "child")
    Kit.ok(rawequal(parent.transform:Find("c"), child.transform), "find")
    Kit.ok(child.transform:IsChildOf(parent.transform), "is child")
    Kit.ok(rawequal(child.transform.parent, parent.transform), "parent")
    child.transform.parent = nil
    Kit.eq(parent.transform.childCount, 0, "unparented")
    Kit.fails(function() child.transform:SetParent(5) end, "invalid arguments to method: Engine.Transform.SetParent")
    Kit.fails(function() child.transform:IsChildOf(parent) end, "Transform expected, got Engine.GameObject")
    Kit.fails(function() GameObject.New(1) end, "invalid arguments to ctor method: Engine.GameObject.New")
    Kit.eq(GameObject.New().name, "GameObject", "default name")
    child.layer = 5
    Kit.eq(child.layer, 5, "layer")
    child:SetActive(false)
    Kit.eq(child.activeSelf, false, "inactive")
end

T["value types cross as tables with their metatable"] = function()
    local go = GameObject.New("v")
    go.transform.localPosition = Vector3.New(1, 2, 3)
    local p = go.transform.localPosition
    Kit.ok(getmetatable(p) == Vector3, "metatable")
    Kit.eq(p, Vector3.New(1, 2, 3), "round trip")
    Kit.eq(p + Vector3.one(), Vector3.New(2, 3, 4), "script-side arithmetic")
    Kit.eq(go.transform.forward, Vector3.forward(), "rotated direction")
    Kit.fails(function() go.transform.localPosition = 3 end, "Vector3 expected, got number")
end

T["static libraries"] = function()
    Kit.eq(type(Engine.Time.frameCount), "number", "frame count")
    Engine.Time.timeScale = 0.5
    Kit.eq(Engine.Time.timeScale, 0.5, "time scale")
    Engine.Time.timeScale = 1
    Kit.eq(Engine.Application.isEditor, false, "application")
    Kit.fails(function() Engine.Time.frameCount = 3 end, "does not exist")
end

return T
