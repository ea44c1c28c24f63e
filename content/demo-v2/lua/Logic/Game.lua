-- Game-flow callbacks of the demo game, second version: the patch brings this file.
Game = Game or {}
require "Logic/MainMenu"
require "Logic/Login"
require "Logic/DemoCamera"
require "Logic/DemoChat"
require "Logic/DemoAudio"
require "Logic/Player"
require "Logic/DemoNumbers"
require "Logic/DemoPostFx"
require "Logic/DemoWorld"
require "Logic/DemoTouch"
require "Logic/DemoWalk"
require "Logic/DemoPanel"
require "Logic/DemoList"

function Game.OnGameStart()
    print("Saltmarch demo: game started (version 2, patched)")
    DemoAudio.Start("Audios/Music/ThemePatched.wav")
    Login.Start(function() DemoList.Open(MainMenu.Open("Version 2")) end)
    Player.Spawn()
    DemoCamera.Start()
    DemoWorld.Start()
    DemoChat.Open()
    DemoNumbers.Start()
    DemoTouch.Start()
    DemoWalk.Start()
    DemoPanel.Start()
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop()
    DemoWalk.Stop()
    DemoWorld.Stop()
    DemoCamera.Stop()
end
