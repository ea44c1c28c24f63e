local Kit = require "Kit"
local UI = Quern.UI.UIModule
local T = {}

local hooks = {"OnCtorEnd", "OnInitEnd", "OnOpenStart", "OnOpenEnd", "onUIOpenEnd", "OnCloseEnd"}

-- A script table that records the life-cycle calls it gets; `extra[name]` runs after the record.
local function recorder(extra)
    local t = {calls = {}}
    for _, name in ipairs(hooks) do
        t[name] = function(self, ...)
            if name == "OnCtorEnd" then
                self.id = ...
            end
            self.calls[#self.calls + 1] = name
            if extra and extra[name] then
                extra[name](self)
            end
        end
    end
    return t
end

local function calls(t)
    return table.concat(t.calls, ",")
end

T["ids start at 1, every creation consumes one and none is reused"] = function()
    local w = UI.CreateUIWindow("Test/Window", recorder(), true, 0)
    local c = UI.CreateUIChild("Test/Child", recorder(), w, "", 0, 0, true)
    local list = Probe.NewList()
    UI.CreateUILoopCell("Test/Cell", recorder(), 0, 0, list)
    Kit.eq(w, 1, "first window")
    Kit.eq(c, 2, "child")
    UI.DestroyUI(c)
    Kit.eq(UI.CreateUIWindow("Test/Window", nil, false, 0), 4, "after a list cell and a destroyed child")
    Kit.fails(function() UI.CreateUIWindow("Test/Missing", {}, true, 0) end, 'cannot load the UI template "ui/Test/Missing.prefab"')
    Kit.eq(Probe.Object(5), nil, "no record for the failed window")
    Kit.eq(UI.CreateUIChild("Test/Child", nil, -1, "", 0, 0, true), 6, "a failed creation still used its id")
end

T["a window created open is only activated; one created closed opens through SetUIVisible"] = function()
    local open = recorder()
    local id = UI.CreateUIWindow("Test/Window", open, true, 3)
    Kit.eq(calls(open), "OnCtorEnd,OnInitEnd", "calls of a window created open")
    local go = Probe.Object(id)
    Kit.eq(go.activeSelf, true, "active")
    Kit.eq(go.name, "Test_Window", "clone name")
    Kit.ok(rawequal(go.transform.parent, UI.GetRoot()), "under the UI root")
    Kit.eq(Probe.Order(id), 3, "sorting order")

    local later = recorder()
    local hidden = UI.CreateUIWindow("Test/Window", later, false, 2.9)
    Kit.eq(Probe.Order(hidden), 2, "sorting order truncated")
    Kit.eq(Probe.Object(hidden).activeSelf, false, "created closed")
    UI.SetUIVisible(hidden, true)
    Kit.eq(Probe.Object(hidden).activeSelf, true, "shown")
    Kit.eq(calls(later), "OnCtorEnd,OnInitEnd,OnOpenEnd,OnOpenStart", "open logic without a clip")
    UI.SetUIVisible(hidden, false)
    Kit.eq(Probe.Object(hidden).activeSelf, false, "hidden")
    Kit.eq(calls(later), "OnCtorEnd,OnInitEnd,OnOpenEnd,OnOpenStart,OnCloseEnd", "close logic")
    UI.SetUIVisible(hidden, false)
    Kit.eq(#later.calls, 5, "hiding an inactive window calls no close logic")
end

T["with an open clip, showing ends with onUIOpenEnd at the clip's end instead of OnOpenEnd"] = function()
    local withClip = {OnCtorEnd = function(self) Probe.AddOpenClip(self.id, 0.2) end}
    local open = recorder(withClip)
    UI.CreateUIWindow("Test/Window", open, true, 0)
    Kit.eq(calls(open), "OnCtorEnd,OnInitEnd", "created open: no clip, no open calls")
    local later = recorder(withClip)
    local id = UI.CreateUIWindow("Test/Window", later, false, 0)
    UI.SetUIVisible(id, true)
    Kit.eq(calls(later), "OnCtorEnd,OnInitEnd,OnOpenStart", "while the clip plays")
    return 10, function()
        Kit.eq(calls(later), "OnCtorEnd,OnInitEnd,OnOpenStart,onUIOpenEnd", "after the clip")
    end
end

T["SetUIVisible from inside OnInitEnd decides the state after creation"] = function()
    Kit.table({
        {"hide a window created open", function()
            local id = UI.CreateUIWindow("Test/Window", recorder({OnInitEnd = function(self) UI.SetUIVisible(self.id, false) end}), true, 0)
            return Probe.Object(id).activeSelf
        end, false},
        {"show a window created closed", function()
            local id = UI.CreateUIWindow("Test/Window", recorder({OnInitEnd = function(self) UI.SetUIVisible(self.id, true) end}), false, 0)
            return Probe.Object(id).activeSelf
        end, true},
    })
end

T["deferred callbacks run after placement and activation, in order; later ones at once"] = function()
    local seen = {}
    local t = recorder({OnInitEnd = function(self)
        Probe.Defer(self.id, function(active, parent) seen[#seen + 1] = "a:" .. tostring(active) .. ":" .. parent end)
        Probe.Defer(self.id, function() seen[#seen + 1] = "b" end)
        seen[#seen + 1] = "init"
    end})
    local id = UI.CreateUIWindow("Test/Window", t, true, 0)
    Kit.eq(table.concat(seen, ","), "init,a:true:UIRoot,b", "queued while loading")
    Probe.Defer(id, function() seen[#seen + 1] = "now" end)
    Kit.eq(seen[#seen], "now", "runs at once after creation")
end

T["a window without a script table carries its id and is destroyed by id"] = function()
    local id = UI.CreateUIWindow("Test/Window", nil, true, 0)
    Kit.ok(Probe.Object(id) ~= nil, "created")
    UI.DestroyUI(id)
    Kit.eq(Probe.Object(id), nil, "gone")
end

T["destroying a parent destroys its children first; a child destroyed alone is skipped later"] = function()
    local order = {}
    local function watched(name)
        return recorder({OnInitEnd = function(self) self.name = name end})
    end
    local p = UI.CreateUIWindow("Test/Window", watched("p"), true, 0)
    local c = UI.CreateUIChild("Test/Child", watched("c"), p, "Body/Slot", 5, 7, true)
    local g = UI.CreateUIChild("Test/Child", watched("g"), c, "Inner", 0, 0, true)
    local lone = UI.CreateUIChild("Test/Child", watched("lone"), p, "", 0, 0, true)
    local cgo = Probe.Object(c)
    Kit.eq(cgo.transform.parent.gameObject.name, "Slot", "placed at the parent path")
    Kit.eq(cgo.transform.localPosition.x, 5, "x")
    Kit.eq(cgo.transform.localPosition.y, 7, "y")
    Kit.eq(Probe.Object(g).transform.parent.gameObject.name, "Inner", "grandchild")
    UI.DestroyUI(lone)
    Kit.eq(#Probe.Childs(p), 2, "a destroyed child keeps its id in the parent's list")
    UI.DestroyUI(p)
    for _, id in ipairs({p, c, g, lone}) do
        Kit.eq(Probe.Object(id), nil, "record " .. id)
    end
    return 1, function()
        Kit.fails(function() return cgo.name end, "nil value", "the child's object, destroyed at the end of the frame")
    end
end

T["a child with parent -1 or a dead parent goes under the UI root as nobody's child"] = function()
    local dead = UI.CreateUIWindow("Test/Window", nil, true, 0)
    UI.DestroyUI(dead)
    for _, parent in ipairs({-1, dead, 999}) do
        local id = UI.CreateUIChild("Test/Child", nil, parent, "", 3, 4, true)
        local t = Probe.Object(id).transform
        Kit.ok(rawequal(t.parent, UI.GetRoot()), "parent " .. parent)
        Kit.eq(t.localPosition.x, 0, "position kept for parent " .. parent)
    end
end

T["a parent path that names nothing leaves the child at the top level, still listed"] = function()
    local p = UI.CreateUIWindow("Test/Window", nil, true, 0)
    local c = UI.CreateUIChild("Test/Child", nil, p, "NoSuchChild", 1, 2, true)
    local t = Probe.Object(c).transform
    Kit.eq(t.parent, nil, "top level")
    Kit.eq(t.localPosition.x, 1, "x")
    Kit.eq(Probe.Childs(p)[1], c, "listed under the parent")
end

T["a script error in the window's own calls fails the creation and leaves no record"] = function()
    local t = recorder({OnInitEnd = function() error("broken window") end})
    Kit.fails(function() UI.CreateUIWindow("Test/Window", t, true, 0) end, "broken window")
    Kit.eq(Probe.Object(1), nil, "record removed")
end

T["a window destroyed from its own OnInitEnd ends its creation quietly"] = function()
    local t = recorder({OnInitEnd = function(self) UI.DestroyUI(self.id) end})
    local id = UI.CreateUIWindow("Test/Window", t, true, 0)
    Kit.eq(id, 1, "id")
    Kit.eq(Probe.Object(id), nil, "gone")
end

T["nested creation from a script call completes before the outer one"] = function()
    local inner
    local t = recorder({OnCtorEnd = function() inner = UI.CreateUIWindow("Test/Window", nil, true, 0) end})
    local outer = UI.CreateUIWindow("Test/Window", t, true, 0)
    Kit.eq(outer, 1, "outer")
    Kit.eq(inner, 2, "inner")
    Kit.ok(Probe.Object(inner) ~= nil and Probe.Object(outer) ~= nil, "both live")
end

T["by-id calls ignore unknown ids and diagnostics give 0"] = function()
    Kit.table({
        {"SetUIVisible", function() UI.SetUIVisible(42, true) return true end, true},
        {"ScaleHideUI", function() UI.ScaleHideUI(42, 1) return true end, true},
        {"SetUIHide", function() UI.SetUIHide(42, true) return true end, true},
        {"DestroyUI", function() UI.DestroyUI(42) return true end, true},
        {"getUIGameobjects", function() return UI.getUIGameobjects(42) end, 0},
        {"getUIRaycast", function() return UI.getUIRaycast(42) end, 0},
        {"getUIDrawCall", function() return UI.getUIDrawCall() end, 0},
        {"getUITriangles", function() return UI.getUITriangles() end, 0},
        {"getUIOverdraw", function() return UI.getUIOverdraw(true) end, 0},
    })
end

T["binding functions check their argument counts and types"] = function()
    Kit.table({
        {"CreateUIWindow with 3", function() UI.CreateUIWindow("Test/Window", {}, true) end, nil, "UIModule.CreateUIWindow: expected 4 arguments, got 3"},
        {"CreateUIChild with 6", function() UI.CreateUIChild("Test/Child", {}, -1, "", 0, 0) end, nil, "UIModule.CreateUIChild: expected 7 arguments, got 6"},
        {"CreateUILoopCell with 4", function() UI.CreateUILoopCell("Test/Cell", {}, 0, 0) end, nil, "UIModule.CreateUILoopCell: expected 5 arguments, got 4"},
        {"CreateToplogo with 4", function() UI.CreateToplogo("Test/Logo", {}, nil, 0) end, nil, "UIModule.CreateToplogo: expected 5 arguments, got 4"},
        {"DestroyUI with 0", function() UI.DestroyUI() end, nil, "UIModule.DestroyUI: expected 1 arguments, got 0"},
        {"SortHud with 1", function() UI.SortHud(1) end, nil, "UIModule.SortHud: expected 0 arguments, got 1"},
        {"SetLayerActive with 1", function() UI.SetLayerActive(5) end, nil, "UIModule.SetLayerActive: expected 2 arguments, got 1"},
        {"a table where the path goes", function() UI.CreateUIWindow({}, {}, true, 0) end, nil, "string expected"},
        {"CreateToplogo without an entity", function() UI.CreateToplogo("Test/Logo", {}, nil, 0, 0) end, nil, "needs a live entity controller"},
    })
end

T["scripts read and write the fit settings and the module"] = function()
    UI.landscapeIndents = 0.25
    Kit.eq(UI.landscapeIndents, 0.25, "landscapeIndents")
    UI.matchHeight = true
    Kit.eq(UI.matchHeight, true, "matchHeight")
    local m = UI.Instance
    Kit.ok(m ~= nil, "Instance")
    UI.Instance = m
    Kit.ok(rawequal(UI.Instance, m), "same module")
    Kit.eq(m.DragUIController, nil, "no drag item yet")
    Kit.fails(function() m.DragCanvas = UI.GetRoot() end, "RectTransform expected")
    m.DragCanvas = nil
    Kit.eq(m.DragCanvas, nil, "drag canvas cleared")
end

return T
