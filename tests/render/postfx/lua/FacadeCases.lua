-- Cases driving the post-effect facade through its script surface; each returns a text the test compares.
local Effects = LuaFacade.ImageEffectManager
local FacadeCases = {}

-- A fade-in with two of its four keys; the start is fixed for a blur that was off.
function FacadeCases.RadialConfig()
    local config = {}
    config.BlurStrength = 2.5
    config.BlurCenterV = 0.25
    config.Ignored = "x"
    Effects.fadeInRadialBlur(config, 1, true)
    return "ok"
end

-- A LUT fade-in whose texture is not a string loads a missing path.
function FacadeCases.LutWithoutPath()
    local config = {}
    config.LutTexture = 7
    Effects.fadeInLUT(config, 1, false)
    return "ok"
end

return FacadeCases
