-- Entry script of the demo game.
function OnLuaInit(headCode)
    print("Saltmarch demo: OnLuaInit")
end
