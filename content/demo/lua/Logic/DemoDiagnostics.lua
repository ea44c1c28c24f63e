-- Script memory for the client's debug recording, in kilobytes.
DemoDiagnostics = DemoDiagnostics or {}

function Game.initCheckLuaMemoryEnvironment()
    collectgarbage("collect")
end

function Game.checkLuaMemorySize()
    return collectgarbage("count")
end

-- Marks the demo's start-up steps as profiler samples.
function DemoDiagnostics.Sample(id, name, step)
    BrixFramework.ClientProfiler.BeginSample(id, name)
    step()
    BrixFramework.ClientProfiler.EndSample()
end
