-- Game-flow callbacks of the demo game.
Game = Game or {}
require "Logic/MainMenu"
require "Logic/Services"
require "Logic/Login"
require "Logic/DemoEffect"
require "Logic/DemoCamera"
require "Logic/DemoTouch"
require "Logic/Player"
require "Logic/DemoPostFx"
require "Logic/DemoAudio"

function Game.OnGameStart()
    print("Saltmarch demo: game started")
    DemoAudio.Start("Audios/Music/Theme.wav")
    Services.Start()
    Login.Start(function() MainMenu.Open("Version 1") end)
    DemoEffect.Run()
    Player.Spawn()
    DemoCamera.Start()
    DemoTouch.Start()
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop()
    DemoCamera.Stop()
end
