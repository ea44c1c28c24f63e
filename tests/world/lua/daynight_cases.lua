local Kit = require "Kit"
local DayNight = BrixFramework.DayNightSystem
local Weather = BrixFramework.Weather.WeatherSystem
local Movies = Quern.Movie.MovieFactory
local T = {}

T["scripts freeze the cycle, jump between periods and are told a negative index is out of range"] = function()
    local system = Probe.MakeDayNight()
    system.TimeSpeed = 2
    system.DurationSunRise = 5
    system:CheckConfig()
    Kit.eq(system.DurationSunRise, 10, "clamped")
    system:PauseTime()
    Kit.ok(system:IsPaused(), "frozen")
    system:SetCycleIndex(2)
    Kit.eq(system:GetCycleIndex(), 2, "sunset")
    system:SetCycleIndex(-4)
    Kit.eq(system:GetCycleIndex(), 0, "-4 is sunrise")
    Kit.fails(function() system:SetCycleIndex(-1) end, "outside the bounds", "negative remainder")
    Kit.eq(system:GetCycleIndex(), 0, "nothing changed")
    system:ResumeTime()
    system:SetServerTimeOffset(36)
    system:UpdateDayNightPeriod()
    system:DisableEffects()
end

T["scripts switch the weather and load a cutscene that reports its end"] = function()
    Weather.InitWeatherSystem()
    local weather = Weather.Instance
    Kit.ok(weather.weatherResObj ~= nil, "resource cloned")
    weather:ChangeWeather(Weather.WEATHER_TYPE_SNOWY)
    weather:StopWeatherSystem()
    local wind = weather.windManager
    Kit.ok(weather.brightnessMgr ~= nil and wind ~= nil, "the managers")
    weather.windManager = nil
    weather.brightnessMgr = nil
    weather:ChangeWeather(Weather.WEATHER_TYPE_OVERCAST)
    weather:ChangeBattleMode(true)
    weather:StopWeatherSystem()
    weather.windManager = wind
    Kit.ok(weather.windManager == wind, "set back")
    Kit.eq(Weather.WEATHER_TYPE_SANDSTORM, 403, "constant")
    local got = {}
    local movies = Movies.Instance
    movies.LoadFinishCallback = function()
        got[#got + 1] = "loaded"
        Movies.SyncPostProcessingProfile()
        Movies.RestorePostProcessingProfile()
        Movies.StartMovie()
    end
    local onFinish = function() got[#got + 1] = "finished" end
    movies.PlayFinishCallback = nil
    Kit.eq(movies.PlayFinishCallback, nil, "none set")
    movies.PlayFinishCallback = onFinish
    Kit.ok(movies.PlayFinishCallback == onFinish, "the callback reads back as its function")
    Kit.eq(type(movies.LoadFinishCallback), "function", "the load callback reads back")
    Movies.LoadMovie("Intro")
    Kit.ok(movies.IsLoading, "loading")
    return 60, function()
        Kit.eq(table.concat(got, ","), "loaded,finished", "both calls, in order")
        Movies.ReleaseMovie()
        Weather.DestroyWeatherSystem()
    end
end

return T
