local Kit = require "Kit"
local T = {}

T["require goes through the lookup"] = function()
    Kit.eq(require("mods.helper").value, 42, "module")
    local err = Kit.fails(function() require "nope.gone" end, "module 'nope.gone' not found")
    Kit.ok(string.find(err, "\n\tno file '[^']*/nope/gone.lua'"), "lookup lines in " .. err)
end

T["dofile goes through the lookup"] = function()
    Kit.eq(dofile("mods/helper").value, 42, "file")
    local err = Kit.fails(function() dofile("missing/file") end, "cannot open missing/file: No such file or directory\n\tno file '")
    Kit.ok(string.find(err, "missing/file.lua'", 1, true), "pattern filled in " .. err)
end

T["the extension libraries opened by the module"] = function()
    Kit.eq(type(bit), "table", "base libraries include bit")
    Kit.eq(type(jit), "table", "and jit")
end

return T
