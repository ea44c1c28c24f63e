-- The demo's first screen: a window with a status line and two buttons.
MainMenu = MainMenu or {}
require "Logic/DemoTouchFx"
require "Logic/DemoMask"

local TEXT, BUTTON = 1, 2

function MainMenu.Open(status)
    MainMenu.status = status
    MainMenu.plays = 0
    MainMenu.id = Quern.UI.UIModule.CreateUIWindow("Demo/MainMenu", MainMenu, true, 10)
    return MainMenu.id
end

function MainMenu:OnCtorEnd(id, controller)
    self.uid = id
    self.controller = controller
end

function MainMenu:OnInitEnd()
    DemoTouchFx.Open()
    local c = self.controller
    c:GetControl(TEXT, "TextStatus").text = self.status or ""
    c:AddButtonOnClick(c:GetControl(BUTTON, "BtnPlay"), MainMenu.OnPlay, 0)
    c:AddButtonOnClick(c:GetControl(BUTTON, "BtnQuit"), MainMenu.OnQuit, 0)
    print("Saltmarch demo: main menu open")
    DemoMask.Open(self.uid)
end

function MainMenu:OnPlay(button)
    DemoAudio.Click()
    self.plays = self.plays + 1
    self.controller:GetControl(TEXT, "TextStatus").text = "Play pressed " .. self.plays .. " time(s)"
    print("Saltmarch demo: play pressed")
end

function MainMenu:OnQuit(button)
    print("Saltmarch demo: quit pressed")
    Quern.UI.UIModule.DestroyUI(self.id)
end
