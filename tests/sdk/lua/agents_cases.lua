-- Agents and strategies from scripts, on the desktop profile and (after Probe.Android) on the simulated
-- Android profile through the vendor shells.
local T = {}
local A = RillSDK

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: got %q, want %q", what, tostring(got), tostring(want)), 2)
    end
end

local function fails(f, pattern, what)
    local ok, err = pcall(f)
    if ok or not string.find(tostring(err), pattern, 1, true) then
        error(what .. ": expected an error with '" .. pattern .. "', got " .. tostring(err), 2)
    end
end

T["strategy numbers, ranges and fresh agents"] = function()
    eq(A.PushNotificationAgent.New():GetCurStratNo(), -1, "a new agent has no strategy")
    eq(A.BugReportAgent.New():GetCurStratNo(), -1, "new crash agent")
    fails(function() A.PushNotificationAgent.SetStrategy(2) end, "out of range", "push 2")
    fails(function() A.CustomerServiceAgent.SetStrategy(1) end, "out of range", "customer service 1")
    A.PushNotificationAgent.SetStrategy(-1) -- the number it already has: nothing to do
    -- Before any strategy: nothing happens, nothing raises.
    A.CustomerServiceAgent.ShowMain("p", "1", "s", "1")
    A.BugReportAgent.ReportException("n", "m", "s")
    A.CustomerServiceAgent.SetStrategy(0)
    A.CustomerServiceAgent.showFAQs()
    fails(function() A.BugReportAgent.SetUserId(1) end, "bad argument #1 (string expected", "argument type")
    fails(function() A.BugReportAgent.SetScene() end, "BugReportAgent.SetScene", "argument count")
end

T["desktop: native strategies fail as a device without them would"] = function()
    A.PushNotificationAgent.SetStrategy(1)
    fails(function() A.PushNotificationAgent.BindAccount("a") end, "PushSdkHelper", "no push helper")
    A.BugReportAgent.SetStrategy(1)
    fails(function() A.BugReportAgent.Init("k") end, "CrashReport", "no crash sdk")
    -- The dummies work on the desktop.
    A.PushNotificationAgent.SetStrategy(0)
    A.PushNotificationAgent.BindAccount("a")
    A.BugReportAgent.SetStrategy(0)
    A.BugReportAgent.Init("k")
end

T["android: push helper receives the six calls with the activity"] = function()
    Probe.Android()
    A.PushNotificationAgent.SetStrategy(0)
    A.PushNotificationAgent.BindAccount("nobody")
    eq(Probe.Calls("push"), "", "strategy 0 makes no java call")
    A.PushNotificationAgent.SetStrategy(1)
    A.PushNotificationAgent.Init(3000000000, "key-1")
    A.PushNotificationAgent.BindAccount("acc-7")
    A.PushNotificationAgent.BindTag("guild")
    A.PushNotificationAgent.UnbindTag("guild")
    A.PushNotificationAgent.BindTag("vip")
    eq(Probe.PushState(), "registered 3000000000 acc-7 vip ", "device registration")
    A.PushNotificationAgent.UnbindAccount("acc-7")
    A.PushNotificationAgent.StopNotification()
    eq(Probe.Calls("push"),
        "init(<PartnerShellActivity>,3000000000L,key-1);bindAccount(<PartnerShellActivity>,acc-7);" ..
        "bindTag(<PartnerShellActivity>,guild);unbindTag(<PartnerShellActivity>,guild);" ..
        "bindTag(<PartnerShellActivity>,vip);unbindAccount(<PartnerShellActivity>,acc-7);" ..
        "unregisterPush(<PartnerShellActivity>);", "calls")
    eq(Probe.PushState(), "unregistered 0  ", "stopped")
    Probe.PushFailure("push service down")
    fails(function() A.PushNotificationAgent.BindTag("x") end, "push service down", "java failure")
end

T["android: crash reporter configured with nulls and a widened delay"] = function()
    Probe.Android()
    A.BugReportAgent.SetStrategy(0)
    A.BugReportAgent.Init("ignored")
    eq(Probe.Calls("crash"), "", "strategy 0 makes no call")
    A.BugReportAgent.SetStrategy(1)
    A.BugReportAgent.Init("app-9")
    A.BugReportAgent.ConfigCrashReporter(1, 2, 5000, "", "1.0", "")
    A.BugReportAgent.SetUserId("u1")
    A.BugReportAgent.SetScene(4)
    A.BugReportAgent.AddSceneData("map", "harbour")
    A.BugReportAgent.ConfigDebugMode(true)
    A.BugReportAgent.ReportException("", "", "")
    A.BugReportAgent.ReportException("LuaError", "boom", "at line 3")
    eq(Probe.Calls("crash"),
        "initCrashReport(app-9);configCrashReporter(1,2);setDefaultConfig(null,1.0,null,5000L);setUserId(u1);" ..
        "setUserSceneTag(4);putUserData(map,harbour);setDebugMode(true);postException(,,);" ..
        "postException(LuaError,boom,at line 3);", "calls")
    eq(Probe.CrashState(), "app-9 1/2 null 1.0 null 5000 | ::u1:4:1 | LuaError:boom:u1:4:1", "reports")
end

T["analytics fans out and a failed list keeps the previous one"] = function()
    local agent = A.DataAnalysisAgent
    agent.OnStart() -- no strategy yet: nothing happens
    agent.SetStrategyList({0, 0})
    agent.OnInit(0, "app", "chan")
    agent.OnInit(5, "other", "none")
    agent.CustomEvent("start", {level = 3, mode = "story"})
    fails(function() agent.CustomEvent("bad", {[1] = "x"}) end, "table of matching keys", "numeric key")
    fails(function() agent.SetStrategyList({0, 1}) end, "out of range", "number 1")
    fails(function() agent.SetStrategyList({0, "x"}) end, "strategy numbers", "text")
    eq(Probe.AnalyticsState(), "0:app:chan,0:app:chan", "previous list intact with its ids")
    agent.SetStrategyList({})
    eq(Probe.AnalyticsState(), "", "empty list")
end

local function notificationCalls(events)
    local n = A.LocalNotificationAgent
    n.SetLuaEventCallback(function(e, ret, t1, t2) events[#events + 1] = table.concat({e, ret, t1, t2}, "|") end)
    return n
end

T["notifications: ids persist across runs with either strategy"] = function()
    Probe.Android()
    local n = A.LocalNotificationAgent
    eq(n.ScheduleLocalNotification("a", "b", 10, false, 0), 1, "first id on the dummy")
    eq(n.ScheduleLocalNotification("a", "b", 10, false, 0, "info"), 2, "six arguments")
    eq(n.GetAllNotification(), "{}", "dummy lists nothing")
    eq(n.GetNotification(1), "", "dummy reads nothing")
    fails(function() n.ScheduleLocalNotification("a", "b", 10, false) end,
        "invalid arguments to method: RillSDK.LocalNotificationAgent.ScheduleLocalNotification", "four")
    fails(function() n.ScheduleLocalNotification("a", "b", 10, false, 0, "i", 7) end,
        "invalid arguments to method: RillSDK.LocalNotificationAgent.ScheduleLocalNotification", "seven")
    Probe.Restart()
    n.SetStrategy(1)
    n.Init()
    eq(n.ScheduleLocalNotification("a", "b", 10, false, 0), 3, "the counter continues on the native strategy")
end

T["notifications: style order, colour, times on the clock and the id report"] = function()
    Probe.Android()
    Probe.SetClock(1700000000)
    local events = {}
    local n = notificationCalls(events)
    n.SetStrategy(1)
    n.Init()
    n.SetColor(255, 0, 51)
    n.SetVibration(true)
    n.SetIconNames("big", "small")
    n.SetSound("bell")
    n.SetWakeLockTime(500)
    local id = n.ScheduleLocalNotification("Harvest", "ready", 125, true, 60, "crop=7")
    eq(id, 1, "id")
    eq(table.concat(events, ","), "0|0|1|", "id report reaches the script")
    n.Reset()
    n.ScheduleLocalNotification("Tide", "high", 3600, false, 0)
    eq(Probe.Calls("notifications"),
        "setIdListener(<LocalNotifications$IdListener>);create(1,Harvest,ready,125);setRepeating(true);" ..
        "setRepeatDelay(60);setVibration(true);setShowIfAppForeground(false);setColor(1f,0f,0.2f,1f);" ..
        "setWakeLockTime(500);setSmallIcon(small);setLargeIcon(big);setSound(bell);setBigPicture(null);" ..
        "setUserInfo(crop=7);schedule(<Notification>);create(2,Tide,high,3600);setRepeating(false);" ..
        "setRepeatDelay(0);setVibration(false);setShowIfAppForeground(false);setColor(0f,0f,0f,0f);" ..
        "setWakeLockTime(10000);setSmallIcon();setLargeIcon();setSound();setBigPicture(null);" ..
        "setUserInfo(null);schedule(<Notification>);", "plug-in calls")
    eq(n.GetAllNotification(),
        '{"1":"{\\"isFired\\":\\"0\\",\\"timeLeft\\":125,\\"title\\":\\"Harvest\\",\\"message\\":\\"ready\\"}",' ..
        '"2":"{\\"isFired\\":\\"0\\",\\"timeLeft\\":3600,\\"title\\":\\"Tide\\",\\"message\\":\\"high\\"}"}',
        "whole seconds left")
    Probe.SetClock(1700000000 + 130)
    eq(n.GetAllNotification(),
        '{"1":"{\\"isFired\\":\\"1\\",\\"timeLeft\\":55,\\"title\\":\\"Harvest\\",\\"message\\":\\"ready\\"}",' ..
        '"2":"{\\"isFired\\":\\"0\\",\\"timeLeft\\":3470,\\"title\\":\\"Tide\\",\\"message\\":\\"high\\"}"}',
        "the repeating one fired and comes again")
    eq(Probe.ShownCount(), 1, "shown once")
    local one = n.GetNotification(2)
    eq(string.match(one, '^{"isFired":"0","fireDate":"%d%d:%d%d:%d%d","title":"Tide","message":"high"}$') ~= nil,
        true, "one notification " .. one)
    eq(n.GetNotification(7), "{}", "unknown id")
    n.CancelLocalNotification(1)
    eq(Probe.PendingCount(), 1, "cancelled one")
    n.HideAllNotifications()
    eq(Probe.ShownCount(), 0, "hidden")
    n.CancelAllLocalNotifications()
    eq(n.GetAllNotification(), "{}", "nothing pending")
end

T["callbacks: replaced functions, errors reach the caller"] = function()
    Probe.Android()
    local n = A.LocalNotificationAgent
    local first, second = {}, {}
    n.SetLuaEventCallback(function(e) first[#first + 1] = e end)
    n.SetLuaEventCallback(function(e, ret, id) second[#second + 1] = id end)
    n.SetStrategy(1)
    n.Init()
    n.ScheduleLocalNotification("a", "b", 1, false, 0)
    n.ScheduleLocalNotification("a", "b", 1, false, 0)
    eq(#first, 0, "old callback released")
    eq(table.concat(second, ","), "1,2", "in order")
    n.SetLuaEventCallback(function() error("callback refused") end)
    fails(function() n.ScheduleLocalNotification("a", "b", 1, false, 0) end, "callback refused", "error")
    n.SetLuaEventCallback(nil)
    eq(n.ScheduleLocalNotification("a", "b", 1, false, 0), 4, "no callback: dropped")
end

T["web view: the dummy opens only web addresses in the browser"] = function()
    local w = A.WebViewAgent
    local events = {}
    w.SetLuaEventCallback(function(e, ret, text) events[#events + 1] = e end)
    w.OpenWebView("https://before.example/") -- no strategy yet: nothing
    w.SetStrategy(0)
    w.Init()
    for _, url in ipairs({"file:///etc/passwd", "javascript:alert(1)", "", "http:///x", "intent://x", "ftp://h/"}) do
        w.OpenWebView(url)
    end
    w.OpenWebView("https://news.example/notes?id=7")
    w.OpenWebView("HTTP://Example.org")
    w.CloseWebView()
    eq(Probe.OpenedUrls(), "https://news.example/notes?id=7,HTTP://Example.org", "opened")
    eq(#events, 0, "the dummy raises no event")
    eq(w.New():GetCurStratNo(), -1, "fresh agent")
end

return T
