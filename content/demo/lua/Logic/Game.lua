-- Game-flow callbacks of the demo game. Both versions run them; what a patch changes is in DemoVersion.
Game = Game or {}
require "Logic/DemoVersionReport"
require "Logic/MainMenu"
require "Logic/Services"
require "Logic/Login"
require "Logic/DemoEffect"
require "Logic/DemoCamera"
require "Logic/DemoChat"
require "Logic/DemoTouch"
require "Logic/Player"
require "Logic/DemoNumbers"
require "Logic/DemoPostFx"
require "Logic/DemoModel"
require "Logic/NamePlate"
require "Logic/DemoAudio"
require "Logic/DemoWorld"
require "Logic/DemoDiagnostics"
require "Logic/DemoBattle"
require "Logic/DemoWalk"
require "Logic/DemoPreview"
require "Logic/DemoPanel"
require "Logic/DemoList"
require "Logic/DemoWordPuzzle"

function Game.OnGameStart()
    print("Saltmarch demo: game started (" .. DemoVersion.Name() .. ")")
    DemoVersion.Report()
    DemoAudio.Start(DemoVersion.Patched() and "Audios/Music/ThemePatched.wav" or "Audios/Music/Theme.wav")
    Services.Start()
    Login.Start(function() DemoList.Open(MainMenu.Open("Version " .. DemoVersion.number)) end)
    DemoDiagnostics.Sample(1, "effects", DemoEffect.Run)
    Player.Spawn()
    DemoCamera.Start()
    DemoWorld.Start()
    DemoChat.Open()
    DemoNumbers.Start()
    DemoPanel.Start()
    DemoTouch.Start()
    DemoBattle.Start()
    DemoWalk.Start()
    DemoPreview.Open()
    DemoWordPuzzle.Open()
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop()
    DemoWalk.Stop()
    DemoWorld.Stop()
    DemoCamera.Stop()
end
