-- Game-flow callbacks of the demo game.
Game = Game or {}

function Game.OnGameStart()
    print("Saltmarch demo: game started")
end

function Game.RegisterLowMemoryCallback() end
function Game.OnGamePause() end
function Game.OnGameResume() end
function Game.OnGameStop() end
