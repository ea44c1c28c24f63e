-- The game's start: opens one window with a title and a button.
Game = Game or {}
Hello = Hello or {}

local TEXT, BUTTON = 1, 2
Game.title = "Hello from the starter"

function Game.OnGameStart()
    Quern.UI.UIModule.CreateUIWindow("Starter/Hello", Hello, true, 10)
end

-- Window callbacks: the id and controller once the window is made, then the controls are ready.
function Hello:OnCtorEnd(id, controller)
    self.id = id
    self.controller = controller
end

function Hello:OnInitEnd()
    local c = self.controller
    c:GetControl(TEXT, "TextTitle").text = Game.title
    c:AddButtonOnClick(c:GetControl(BUTTON, "BtnHello"), Hello.OnClick, 0)
    print("starter: window open: " .. Game.title)
    io.stdout:flush()
end

function Hello:OnClick(button)
    print("starter: button pressed")
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop() end
