-- Screen effects of the demo through the post-effect facade: stepping onto the gate marker fades a warm
-- tint in over the scene, leaving it fades the tint out again.
DemoPostFx = DemoPostFx or {}

local Effects = LuaFacade.ImageEffectManager

function DemoPostFx.OnEnterGate()
    Effects.fadeInTintColor(Engine.Color.New(1, 0.85, 0.6, 1), 1, false)
    print("Saltmarch demo: tint fading in")
end

function DemoPostFx.OnLeaveGate()
    Effects.fadeOutTintColor(1, false)
    print("Saltmarch demo: tint fading out")
end
