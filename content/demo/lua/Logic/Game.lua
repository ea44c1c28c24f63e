-- Game-flow callbacks of the demo game.
Game = Game or {}
require "Logic/MainMenu"
require "Logic/Player"

function Game.OnGameStart()
    print("Saltmarch demo: game started")
    MainMenu.Open("Version 1")
    Player.Spawn()
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop() end
