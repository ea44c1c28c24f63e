-- The first script the client runs, once the patch step is done.
function OnLuaInit(headCode)
    print("starter: scripts started")
end
