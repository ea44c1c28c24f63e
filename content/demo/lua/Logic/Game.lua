-- Game-flow callbacks of the demo game.
Game = Game or {}
require "Logic/MainMenu"
require "Logic/DemoAudio"

function Game.OnGameStart()
    print("Saltmarch demo: game started")
    DemoAudio.Start("Audios/Music/Theme.wav")
    MainMenu.Open("Version 1")
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop() end
