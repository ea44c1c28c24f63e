-- The demo's login: the account dialogs first when the client was given an account server.
Login = Login or {}

local Account = RillSDK.RillSDKAccount

-- Runs `onLoggedIn` once the player is logged in, or at once without an account server.
function Login.Start(onLoggedIn)
    if Account.GetUrlBase() == "" then
        onLoggedIn()
        return
    end
    local done = false
    Account.Init(nil)
    Account.SetLoginCallback(function(code, info)
        if code == 0 and not done then
            done = true
            print("Saltmarch demo: logged in as " .. Account.CurDispUserName() .. " (" .. info.accType .. ")")
            onLoggedIn()
        end
    end)
    Account.SetLogoutCallback(function(code)
        print("Saltmarch demo: logged out")
    end)
    Account.ShowLogin()
end
