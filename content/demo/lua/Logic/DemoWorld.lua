-- The demo's world: chunks of 70 x 70 stream in around a walker that crosses the world along x, and the
-- day periods follow one another every second of frames, the cycle clock frozen so every run is the same.
DemoWorld = DemoWorld or {}

local Loader = BrixFramework.DynamicWorld.DynamicLoader
local DayNight = BrixFramework.DayNightSystem
local kSpeed = 60
local kFramesPerPeriod = 60

function DemoWorld.Start()
    Loader.SetChunkSize(70, 70)
    DemoWorld.walker = Engine.GameObject.New("WorldWalker")
    DemoWorld.walker.transform.position = Engine.Vector3.New(60, 0, 10)
    local loader = Loader.GetDynamicLoader()
    loader:SetFollowTarget(DemoWorld.walker.transform)
    print("Saltmarch demo: world preload started at " .. loader:getPreloadingRatio())
    DemoWorld.dayNight = DayNight.GetInstance()
    DemoWorld.dayNight:PauseTime()
    DemoWorld.period = 0
    DemoWorld.dayNight:SetCycleIndex(DemoWorld.period)
    DemoWorld.nextPeriodFrame = Engine.Time.frameCount + kFramesPerPeriod
    print("Saltmarch demo: day period " .. DemoWorld.dayNight:GetCycleIndex())
    UpdateBeat:Add(DemoWorld.Update)
end

function DemoWorld.Update(deltaTime)
    if Engine.Time.frameCount >= DemoWorld.nextPeriodFrame then
        DemoWorld.nextPeriodFrame = DemoWorld.nextPeriodFrame + kFramesPerPeriod
        DemoWorld.period = (DemoWorld.period + 1) % 4
        DemoWorld.dayNight:SetCycleIndex(DemoWorld.period)
        print("Saltmarch demo: day period " .. DemoWorld.dayNight:GetCycleIndex())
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
    print("Saltmarch demo: world released")
end
