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

local function recorder(agent)
    local events = {}
    agent.SetLuaEventCallback(function(...)
        local parts = {}
        for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
        events[#events + 1] = table.concat(parts, "|")
    end)
    return events
end

T["voice: the dummy raises every result inside the call"] = function()
    local v = A.GameVoiceAgent
    local events = recorder(v)
    -- The dummy made with the agent serves before any SetStrategy.
    local folder = v.GetParentPath()
    eq(folder, Probe.PersistentDataPath() .. "/GameVoice/", "rooted voice folder")
    local rec = folder .. "r1.amr"
    eq(v.StartRecording(rec), 1, "the dummy answers 1")
    eq(Probe.FileSize(rec), 0, "an empty recording")
    eq(v.UploadRecordedFile(rec), 0, "upload")
    local id = string.match(events[1], "^0|0|(%x+%-%x+%-%x+%-%x+%-%x+)|")
    eq(id and #id, 36, "a GUID in " .. events[1])
    eq(events[1], "0|0|" .. id .. "|" .. rec .. "|5000", "upload event with the old path")
    eq(Probe.FileSize(folder .. id .. ".amr"), 0, "renamed in place")
    eq(Probe.FileSize(rec), -1, "old name gone")
    eq(v.SpeechToText(id), 0, "speech to text")
    eq(v.DownloadFile("f9", folder .. "d.amr"), 0, "download")
    eq(Probe.FileSize(folder .. "d.amr"), 0, "downloaded file")
    eq(v.PlayFile(folder .. "d.amr"), 0, "play")
    eq(v.JoinTeamRoom("harbour", 100), 0, "join")
    eq(v.QuitRoom("harbour", 100), 0, "quit")
    eq(table.concat(events, ",", 2),
        "3|1|" .. id .. "|语音转文字|,1|0|f9|" .. folder .. "d.amr|,2|0|" .. folder .. "d.amr||," ..
        "4|0|harbour||,5|0|harbour||", "events in order")
    eq(v.GetFileLength("x") .. " " .. v.GetMicVolume() .. " " .. v.GetSpeakerVolume() .. " " .. v.SetMode(7),
        "10000 100 100 0", "fixed answers")
    fails(function() v.UploadRecordedFile(folder .. "none.amr") end, "none.amr", "a missing file raises")
    v.SetStrategy(0)
    eq(v.StopRecording(), 0, "a fresh dummy")
    eq(v.New():GetCurStratNo(), -1, "New makes an agent without strategy")
end

T["voice: the SDK strategy without a voice SDK gives failure values"] = function()
    local v = A.GameVoiceAgent
    local events = recorder(v)
    v.SetStrategy(1)
    v.Init("app", "key", "me")
    local path = Probe.PersistentDataPath() .. "/x.amr"
    eq(table.concat({v.StartRecording(path), v.UploadRecordedFile(path), v.SetMode(0), v.SetMic(true),
        v.GetMicVolume(), v.GetSpeakerVolume(), v.GetFileLength(path), v.JoinTeamRoom("r", 1)}, ","),
        "1,1,1,1,-1,-1,0,1", "failure values")
    v.Poll()
    eq(#events, 0, "no event")
    eq(Probe.FileSize(path), -1, "no file")
end

T["android: voice SDK completions on poll, the key asked again, refused file ids"] = function()
    Probe.Android()
    local v = A.GameVoiceAgent
    local events = recorder(v)
    v.SetStrategy(1)
    v.SetStrategy(1)
    v.Init("app-3", "key-3", "open-1")
    local folder = v.GetParentPath()
    eq(folder, Probe.PersistentDataPath() .. "/GameVoice/", "voice folder")
    local rec = folder .. "r1.amr"
    eq(v.StartRecording(rec), 0, "recording")
    eq(v.StopRecording(), 0, "stopped")
    eq(v.UploadRecordedFile(rec), 0, "upload sent")
    eq(#events, 0, "nothing before the poll")
    eq(Probe.VoiceState(), "app-3 open-1 mode 2 max 30000 key requests 4", "key asked before each operation")
    v.Poll()
    eq(events[1], "0|0|vf-1|" .. rec .. "|2000", "upload completion with the length in ms")
    eq(Probe.FileSize(folder .. "vf-1.amr"), 3200, "renamed to the service's id")
    eq(v.DownloadFile("vf-1", folder .. "copy.amr"), 0, "download")
    eq(v.SpeechToText("vf-1"), 0, "speech")
    eq(v.PlayFile(folder .. "copy.amr"), 0, "play")
    eq(v.JoinTeamRoom("harbour", 5000), 0, "join")
    eq(v.QuitRoom("harbour", 5000), 0, "quit")
    eq(v.QuitRoom("harbour", 5000), 0, "quit again")
    eq(Probe.VoiceState(), "app-3 open-1 mode 2 max 30000 key requests 4", "confirmed: never asked again")
    v.Poll()
    eq(table.concat(events, ",", 2),
        "1|0|vf-1|" .. folder .. "copy.amr|,3|0|vf-1|words of vf-1|,2|0|" .. folder .. "copy.amr||," ..
        "4|0|harbour|1|,5|0|harbour|0|,5|1|harbour|0|", "completions in order")
    eq(v.GetFileLength(folder .. "copy.amr"), 2000, "length in ms")
    eq(v.SetMic(true) .. " " .. v.GetMicVolume() .. " " .. v.SetMicVolume(300) .. " " .. v.SetSpeaker(true) ..
        " " .. v.GetSpeakerVolume(), "0 50 4098 0 100", "switches and levels")
    eq(v.SetMode(0) .. v.SetMode(7), "00", "modes")
    local calls = Probe.Calls("voice")
    eq(string.sub(calls, 1, 120),
        string.sub("setAppInfo(app-3,key-3,open-1);init();setNotify(<GameVoiceEngine$Notify>);setMode(2);" ..
        "applyMessageKey(6000);setMaxMessageLength(30000);applyMessageKey(6000);startRecording(", 1, 120),
        "init sequence")
    eq(string.find(calls, "setMode(0);setMode(1);", 1, true) ~= nil, true, "SetMode(7) selects messages")
    eq(string.find(calls, "speechToText(vf-1,0,6000)", 1, true) ~= nil, true, "language 0")
    -- An id that would leave the folder is refused: no rename, a failed upload.
    for i, id in ipairs({"../escape", "/tmp/abs", "a/b", "..", "a\\b"}) do
        local r = folder .. "bad" .. i .. ".amr"
        v.StartRecording(r)
        Probe.VoiceFileId(id)
        v.UploadRecordedFile(r)
        v.Poll()
        eq(events[#events], "0|1|" .. id .. "|" .. r .. "|-1", "refused " .. id)
        eq(Probe.FileSize(r), 3200, "file left in place for " .. id)
    end
    eq(Probe.FileSize(Probe.PersistentDataPath() .. "/escape.amr"), -1, "nothing outside the folder")
end

T["voice: the folder is trimmed above 20 MiB, newest kept, subfolders only counted"] = function()
    local v = A.GameVoiceAgent
    local folder = v.GetParentPath()
    local MiB = 1048576
    Probe.MakeFile(folder .. "sub/deep.amr", 5 * MiB)
    Probe.MakeFile(folder .. "old4.amr", 4 * MiB)
    Probe.MakeFile(folder .. "mid5.amr", 5 * MiB)
    Probe.MakeFile(folder .. "new6.amr", 6 * MiB)
    v.LimitFilesSize()
    eq(Probe.FileSize(folder .. "old4.amr"), 4 * MiB, "exactly 20 MiB: left alone")
    Probe.MakeFile(folder .. "sub/one.amr", 1)
    v.LimitFilesSize()
    eq(Probe.FileSize(folder .. "old4.amr"), -1, "one byte more: the oldest goes")
    eq(Probe.FileSize(folder .. "mid5.amr") + Probe.FileSize(folder .. "new6.amr"), 11 * MiB,
        "the one crossing 10 MiB stays")
    eq(Probe.FileSize(folder .. "sub/deep.amr") + Probe.FileSize(folder .. "sub/one.amr"), 5 * MiB + 1,
        "subfolders untouched")
end

T["share: the dummy fails full shares at once"] = function()
    local s = A.SocialShareAgent
    local events = recorder(s)
    s.Init("a", "b", "{}")
    s.ShareContent(1, 2, "t", "x", "c", "u", "p", true)
    eq(#events, 0, "nothing shared")
    eq(s.ShareContentFull(1, 2, "", "", false), 0, "full share")
    eq(table.concat(events, ","), "0|2|||", "failure raised before it returns")
    s.SetStrategy(1)
    eq(s.ShareContentFull(1, 2, "", "", false), 0, "before Init")
    Probe.MakeGameRoot()
    fails(function() s.Init("a", "b", "{}") end, "ShareSDK", "no share SDK on the desktop")
    fails(function() s.ShareContent(1, 2, "t") end, "SocialShareAgent.ShareContent", "argument count")
end

T["android: the share SDK's component, content and results"] = function()
    Probe.Android()
    Probe.MakeGameRoot()
    local s = A.SocialShareAgent
    local events = recorder(s)
    s.SetStrategy(1)
    s.Init("key-1", "secret-1", '{"7":{"id":"x"}}')
    s.Init("key-1", "secret-1", '{"7":{"id":"y"}}')
    eq(Probe.ShareComponents(), 'Game:2:key-1:secret-1:{"7":{"id":"y"}}', "one component, initialised again")
    local pic = Probe.PersistentDataPath() .. "/pic.png"
    Probe.MakeFile(pic, 10)
    s.ShareContent(7, 1, "Title", "", "nice", "https://x.example/", "/no/such.png", false)
    s.ShareContent(7, 1, "T2", "txt", "", "", pic, true)
    eq(s.ShareContentFull(9, 3, "/no/such.png", '{"title":"full"}', false), 3, "request id")
    eq(s.ShareContentFull(9, 3, "", "", true), 4, "editor")
    eq(Probe.Shares(),
        "1:7:editor:Title||nice|https://x.example/||1|;2:7:editor:T2|txt|||" .. pic .. "|1|;" ..
        '3:9:direct:||||/no/such.png|3|{"title":"full"};4:9:editor:|||||3|;',
        "shares")
    eq(#events, 0, "no result yet")
    Probe.ShareFinish(3, 3, '{ "platform" : 9, "ok" : false }')
    Probe.ShareFinish(17, 1, "{}")
    eq(table.concat(events, ","), '0|3|{"ok":false,"platform":9}|3|', "the result, once")
end

T["android: the in-game web view on its host object"] = function()
    Probe.Android()
    local w = A.WebViewAgent
    local events = recorder(w)
    w.SetStrategy(1)
    w.Init()
    eq(Probe.WebViewScreen(), "0,0,1920,1080", "native resolution")
    w.OpenWebView("file:///etc/passwd")
    w.OpenWebView("javascript:alert(1)")
    eq(Probe.WebView(), "none", "refused addresses open nothing")
    w.OpenWebView("https://news.example/a")
    w.OpenWebView("https://news.example/b")
    eq(Probe.WebView(), "https://news.example/b shown loads 2 toolbar", "one view, second page")
    Probe.WebViewToolbarClose()
    eq(table.concat(events, ","), "1|0|", "closed from its toolbar once")
    eq(Probe.WebView(), "none", "the plug-in destroyed it")
    w.CloseWebView()
    eq(#events, 1, "no second event for a dead view")
    w.OpenWebView("http://harbour.example/")
    w.CloseWebView()
    w.CloseWebView()
    eq(table.concat(events, ","), "1|0|,1|0|", "closed by the script once")
    eq(Probe.WebView(), "none", "destroyed")
    local _, adds = string.gsub(Probe.Calls("webview"), "addWebView", "")
    eq(adds, 2, "a view per open after a close")
    eq(Probe.WebViewHostSurvivesSceneLoad(), true, "_WebViewHost kept across scene loads")
end

T["desktop: the web-view plug-in strategy fails without the plug-in"] = function()
    local w = A.WebViewAgent
    w.SetStrategy(1)
    eq(w.New():GetCurStratNo(), -1, "fresh agent")
    fails(function() w.Init() end, "WebViewPlugin", "no plug-in")
end

return T
