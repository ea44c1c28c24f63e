-- Device services of the demo: the device's own on a phone, the logging dummies on the desktop.
Services = Services or {}

-- Strategy 1 drives the device's service; 0 is the dummy every platform has. The choice goes by channel
-- and platform: a phone on a partner channel has the device's services, the dummy channel and the desktop
-- get the dummies.
Services.DummyChannel = "vesuno"
function Services.StrategyFor(isMobile, channelId)
    return (isMobile and channelId ~= Services.DummyChannel) and 1 or 0
end

function Services.Start()
    local notices = RillSDK.LocalNotificationAgent
    notices.SetStrategy(Services.StrategyFor(Engine.Application.isMobilePlatform, PylonSDK.GetChannelID()))
    notices.SetLuaEventCallback(function(event, ret, id)
        print("Saltmarch demo: notification " .. id .. " loaded (" .. ret .. ")")
    end)
    notices.Init()
    local id = notices.ScheduleLocalNotification("Saltmarch", "The tide has turned", 3600, false, 0)
    print("Saltmarch demo: local notification " .. id .. " scheduled")

    local analytics = RillSDK.DataAnalysisAgent
    analytics.SetStrategyList({0})
    analytics.OnInit(0, "saltmarch-demo", Engine.Application.platformName)
    analytics.OnStart()
    analytics.CustomEvent("demo_started", {platform = Engine.Application.platformName, notice = id})
    print("Saltmarch demo: analytics event recorded")
end
