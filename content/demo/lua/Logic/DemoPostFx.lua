-- Screen effects of the demo through the post-effect facade: stepping onto the gate marker fades a warm
-- tint and a radial blur in over the scene, leaving it fades both out again.
DemoPostFx = DemoPostFx or {}

local Effects = LuaFacade.ImageEffectManager

function DemoPostFx.OnEnterGate()
    Effects.fadeInTintColor(Engine.Color.New(1, 0.85, 0.6, 1), 1, false)
    -- Filled field by field: a constant table of several keys packs in no fixed order.
    local blur = {}
    blur.BlurStrength = 2
    blur.SampleDist = 0.5
    Effects.fadeInRadialBlur(blur, 1, false)
    print("Saltmarch demo: tint and radial blur fading in")
end

function DemoPostFx.OnLeaveGate()
    Effects.fadeOutTintColor(1, false)
    Effects.fadeOutRadialBlur(1, false)
    print("Saltmarch demo: tint and radial blur fading out")
end
