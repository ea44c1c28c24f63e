-- The account facade from scripts, against the loopback account server.
local T = {}
local Account = RillSDK.RillSDKAccount
local MSG_BOX, LINKING, LOGIN_CHOOSE_ACCOUNT_TYPE, LOGIN_CHOOSE_USERNAME = 18, 19, 2, 8

local function start()
    local seen = {logins = {}, logouts = {}}
    Account.Init(nil)
    Account.SetUrlBase(Probe.ServerBase())
    Account.SetLoginCallback(function(code, info) table.insert(seen.logins, {code = code, info = info}) end)
    Account.SetLogoutCallback(function(code) table.insert(seen.logouts, code) end)
    return seen
end

local function guestLogin()
    Account.ShowLogin()
    assert(Probe.IsOpen(LOGIN_CHOOSE_ACCOUNT_TYPE), "no saved account: the account type comes first")
    assert(Probe.ClickLogin("Dialogs/AccountDialog/BtnGuest/"))
    assert(Probe.IsOpen(MSG_BOX))
    assert(Probe.ClickOk())
    assert(Probe.IsOpen(LINKING))
    Probe.Settle()
end

T["guest login reaches the script callback"] = function()
    local seen = start()
    assert(Account.GetUrlBase() == Probe.ServerBase())
    guestLogin()
    assert(#seen.logins == 1, "one login report")
    local login = seen.logins[1]
    assert(login.code == 0)
    assert(login.info.accType == "device_id", tostring(login.info.accType))
    assert(login.info.openID ~= nil and login.info.openID ~= "")
    assert(login.info.token ~= nil and login.info.jsonResponse:find(login.info.token, 1, true))
    assert(Account.IsLogin())
    assert(Account.CurDispUserName():sub(1, #"游客 ") == "游客 ")
end

T["logout asks first and reports to the script"] = function()
    local seen = start()
    guestLogin()
    Account.ShowLogout()
    assert(Probe.IsOpen(MSG_BOX))
    assert(Probe.MessageText() == "确定登出吗？")
    assert(Probe.ClickOk())
    assert(#seen.logouts == 1 and seen.logouts[1] == 0)
    assert(not Account.IsLogin())
    assert(Probe.IsOpen(LOGIN_CHOOSE_USERNAME))
end

T["a failed login shows its box and tells the script nothing"] = function()
    local seen = start()
    Account.ShowLogin()
    Probe.Fault("accounts", "garbage")
    assert(Probe.ClickLogin("Dialogs/AccountDialog/BtnGuest/"))
    assert(Probe.ClickOk())
    Probe.Settle()
    assert(Probe.MessageText() == "未知错误")
    assert(#seen.logins == 0)
    assert(not Account.IsLogin())
end

T["closing the login dialog reports a cancel"] = function()
    local seen = start()
    Account.ShowLogin()
    assert(Probe.ClickLogin("Dialogs/BaseDialog/BtnClose/"))
    assert(#seen.logins == 1 and seen.logins[1].code == 2 and seen.logins[1].info == nil)
end

T["wrong arguments raise the binding error"] = function()
    local ok, err = pcall(Account.SetUrlBase)
    assert(not ok and tostring(err):find("RillSDK.RillSDKAccount.SetUrlBase: expected 1 arguments, got 0", 1, true), tostring(err))
end

return T
