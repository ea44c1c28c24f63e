local Kit = require "Kit"
local T = {}

T["Texture2D made by a script: sizes, formats, pixels, lifetime"] = function()
    local before = Probe.MadeAssets()
    local t = Engine.Texture2D.New(4, 2)
    Kit.ok(getmetatable(t) == Engine.Texture2D, "class")
    Kit.eq(t.width, 4, "width")
    Kit.eq(t.height, 2, "height")
    Kit.ok(t.format == Engine.TextureFormat.RGBA32, "default format")
    t:SetPixel(3, 1, Engine.Color.New(1, 0.5, 0, 1))
    t:Apply()
    local c = t:GetPixel(3, 1)
    Kit.ok(math.abs(c.g - 0.5) < 0.01 and c.r == 1, "pixel written and read")
    local png = t:EncodeToPNG()
    local back = Engine.Texture2D.New(1, 1, Engine.TextureFormat.RGB24, false)
    Kit.ok(back.format == Engine.TextureFormat.RGB24, "format given")
    Kit.ok(back:LoadImage(png), "its PNG decodes")
    Kit.eq(back.width, 4, "decoded width")
    local linear = Engine.Texture2D.New(8, 8, Engine.TextureFormat.Alpha8, true, true)
    Kit.eq(linear.height, 8, "five-argument form")
    Kit.eq(Probe.MadeAssets(), before + 3, "held while alive")
    Probe.Destroy(t)
    Kit.eq(Probe.MadeAssets(), before + 2, "released once destroyed")
    Kit.fails(function() return t.width end, "on a nil value", "a destroyed texture reads as gone")
end

T["Texture2D sizes and formats out of range raise"] = function()
    Kit.table({
        {"zero width", function() return Engine.Texture2D.New(0, 4) end, nil, "a size of 0 x 4 is out of range"},
        {"negative height", function() return Engine.Texture2D.New(4, -1) end, nil, "out of range"},
        {"too large", function() return Engine.Texture2D.New(16385, 1) end, nil, "out of range (1 to 16384)"},
        {"no arguments", function() return Engine.Texture2D.New() end, nil, "invalid arguments to ctor method"},
        {"a number for the format", function() return Engine.Texture2D.New(2, 2, 4, false) end, nil,
         "invalid arguments to ctor method"},
    })
end

T["Resolution and the screen's modes"] = function()
    Engine.Screen.SetResolution(1280, 720)
    local r = Engine.Screen.currentResolution
    Kit.ok(getmetatable(r) == Engine.Resolution, "class")
    Kit.eq(r.width, 1280, "width")
    Kit.eq(r.height, 720, "height")
    Kit.eq(r.refreshRate, 60, "refresh rate")
    r.width = 10
    Kit.eq(Engine.Screen.currentResolution.width, 1280, "a copy: changing it leaves the screen")
    local modes = Engine.Screen.resolutions
    Kit.eq(#modes, 1, "one mode headless")
    Kit.eq(modes[1].height, 720, "the current one")
    local made = Engine.Resolution.New()
    Kit.eq(made.width, 0, "a new resolution is empty")
    made.refreshRate = 30
    Kit.eq(made.refreshRate, 30, "fields are writable")
end

T["ParticleSystem playback from scripts"] = function()
    local ps = Probe.Sparks()
    Kit.ok(getmetatable(ps) == Engine.ParticleSystem, "class")
    ps:Emit(5)
    Kit.eq(ps.particleCount, 5, "emitted")
    Kit.ok(ps:IsAlive(), "alive")
    ps:Stop(true)
    Kit.eq(ps.particleCount, 0, "stopped and cleared")
    ps:Simulate(1)
    Kit.ok(ps.isPaused, "fast-forwarded, then paused")
    Kit.ok(ps.particleCount >= 9 and ps.particleCount <= 10, "a second at 10 a second")
    ps:Play()
    Kit.ok(ps.isPlaying and ps.isEmitting, "resumed")
    ps:Stop()
    Kit.ok(not ps.isEmitting and ps.particleCount > 0, "stopped emitting, the particles kept")
    Kit.fails(function() ps:Simulate() end, "Engine.ParticleSystem.Simulate: expected 2 arguments, got 1",
              "a fast-forward needs its seconds")
end

return T
