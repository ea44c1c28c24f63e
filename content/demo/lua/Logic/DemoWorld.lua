-- The demo's world: chunks of 70 x 70 stream in around a walker that crosses the world along x, the day
-- periods follow one another every second of frames, the cycle clock frozen so every run is the same, and
-- snow falls for two seconds of frames; a short cutscene with the player in it plays at the start.
DemoWorld = DemoWorld or {}

local Loader = BrixFramework.DynamicWorld.DynamicLoader
local DayNight = BrixFramework.DayNightSystem
local kSpeed = 60
local kFramesPerPeriod = 60
local kSnowFrames = 120
local Weather = BrixFramework.Weather.WeatherSystem
local Movies = Quern.Movie.MovieFactory

function DemoWorld.Start()
    Loader.SetChunkSize(70, 70)
    DemoWorld.walker = Engine.GameObject.New("WorldWalker")
    DemoWorld.walker.transform.position = Engine.Vector3.New(60, 0, 10)
    local loader = Loader.GetDynamicLoader()
    loader:SetFollowTarget(DemoWorld.walker.transform)
    print("Saltmarch demo: world preload started at " .. loader:getPreloadingRatio())
    -- The scene's configuration names its day/night profile: each period tints the fog.
    DemoWorld.configLoader = Quern.LoaderFactory.LoadObject("Scenes/Config/SceneConfig.prefab", Quern.LoaderMode.Sync, nil)
    DemoWorld.config = DemoWorld.configLoader:GetClone()
    DemoWorld.dayNight = DayNight.GetInstance()
    DemoWorld.dayNight:DetermineSceneProfile()
    DemoWorld.dayNight:PauseTime()
    DemoWorld.period = 0
    DemoWorld.dayNight:SetCycleIndex(DemoWorld.period)
    DemoWorld.nextPeriodFrame = Engine.Time.frameCount + kFramesPerPeriod
    DemoWorld.PrintPeriod()
    Weather.InitWeatherSystem()
    Weather.Instance:ChangeWeather(Weather.WEATHER_TYPE_SNOWY)
    DemoWorld.snowEndFrame = Engine.Time.frameCount + kSnowFrames
    print("Saltmarch demo: weather snowy")
    DemoWorld.PlayIntro()
    UpdateBeat:Add(DemoWorld.Update)
end

function DemoWorld.PrintPeriod()
    local c = Engine.RenderSettings.fogColor
    print(string.format("Saltmarch demo: day period %d, fog colour %.2f %.2f %.2f, fog ends at %.0f",
        DemoWorld.dayNight:GetCycleIndex(), c.r, c.g, c.b, Engine.RenderSettings.fogEndDistance))
end

function DemoWorld.PlayIntro()
    local movies = Movies.Instance
    movies.LoadFinishCallback = function()
        print("Saltmarch demo: cutscene Intro loaded")
        Movies.SetPlayerActor(DemoCamera.player, false)
        Movies.StartMovie()
    end
    movies.PlayFinishCallback = function()
        print("Saltmarch demo: cutscene Intro finished")
        Movies.ReleaseMovie()
    end
    Movies.LoadMovie("Intro")
end

function DemoWorld.Update(deltaTime)
    if DemoWorld.snowEndFrame and Engine.Time.frameCount == DemoWorld.snowEndFrame - kSnowFrames / 2 then
        local go = Engine.GameObject.Find("SnowEffect")
        local snow = go and go:GetComponent("ParticleSystem")
        print("Saltmarch demo: snow simulated, " .. (snow and snow.particleCount or 0) .. " flakes falling")
    end
    if DemoWorld.snowEndFrame and Engine.Time.frameCount >= DemoWorld.snowEndFrame then
        DemoWorld.snowEndFrame = nil
        Weather.Instance:ChangeWeather(Weather.WEATHER_TYPE_SUNNY)
        print("Saltmarch demo: weather sunny, the snow stops")
    end
    if Engine.Time.frameCount >= DemoWorld.nextPeriodFrame then
        DemoWorld.nextPeriodFrame = DemoWorld.nextPeriodFrame + kFramesPerPeriod
        DemoWorld.period = (DemoWorld.period + 1) % 4
        DemoWorld.dayNight:SetCycleIndex(DemoWorld.period)
        DemoWorld.PrintPeriod()
    end
    local t = DemoWorld.walker.transform
    local p = t.position
    if p.x < 400 then
        t.position = Engine.Vector3.New(p.x + kSpeed * deltaTime, p.y, p.z)
    end
end

function DemoWorld.Stop()
    UpdateBeat:Remove(DemoWorld.Update)
    Loader.StopDynamicLoader(false)
    Weather.Instance:StopWeatherSystem()
    print("Saltmarch demo: world released")
end
