-- What the running version of the demo has of what a patch changes: Report() logs the version number (a
-- script line), the crest picture's size and the crest row of the version table.
require "Logic/DemoVersion"

local Loaders = Quern.LoaderFactory
local kCrest = "ui/Demo/Pictures/Crest.png"
local kTable = "Config/DemoVersion.txt"

function DemoVersion.Patched()
    return DemoVersion.number > 1
end

-- "version 1", or "version 2, patched".
function DemoVersion.Name()
    return "version " .. DemoVersion.number .. (DemoVersion.Patched() and ", patched" or "")
end

-- The value of a row of the version table (tab-separated, a header line first).
local function Row(key)
    local loader = Loaders.LoadBytes(kTable, Quern.LoaderMode.Sync, nil)
    local text = loader and loader.ResultObject or ""
    for line in string.gmatch(text, "[^\r\n]+") do
        local k, v = string.match(line, "^([^\t]*)\t(.*)$")
        if k == key then
            return v
        end
    end
    return "missing"
end

function DemoVersion.Report()
    local loader = Loaders.LoadFile(kCrest, Quern.LoaderMode.Sync, nil)
    local crest = loader and loader.ResultObject
    local size = crest and string.format("%dx%d", crest.width, crest.height) or "missing"
    print(string.format("Saltmarch demo: %s: script line DemoVersion.number = %d, picture %s %s, table %s row crest %s",
        DemoVersion.Name(), DemoVersion.number, kCrest, size, kTable, Row("crest")))
end
