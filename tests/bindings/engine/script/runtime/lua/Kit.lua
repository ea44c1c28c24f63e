-- Assertions for the script cases.
local Kit = {}

function Kit.eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
    end
end

function Kit.ok(value, what)
    if not value then
        error((what or "condition") .. " does not hold", 2)
    end
end

-- Runs fn, which must fail with an error containing `text`; returns the error.
function Kit.fails(fn, text, what)
    local ok, err = pcall(fn)
    if ok then
        error((what or "call") .. " did not fail", 2)
    end
    if text ~= nil and not string.find(tostring(err), text, 1, true) then
        error((what or "call") .. ": error '" .. tostring(err) .. "' does not contain '" .. text .. "'", 2)
    end
    return err
end

-- Rows of {name, fn, expected result} or {name, fn, nil, error text}; every failing row is reported.
function Kit.table(rows)
    local failures = {}
    for _, row in ipairs(rows) do
        local name, fn, expected, errText = row[1], row[2], row[3], row[4]
        local ok, result = pcall(fn)
        if errText ~= nil then
            if ok then
                failures[#failures + 1] = name .. ": did not fail"
            elseif not string.find(tostring(result), errText, 1, true) then
                failures[#failures + 1] = name .. ": error '" .. tostring(result) .. "' lacks '" .. errText .. "'"
            end
        elseif not ok then
            failures[#failures + 1] = name .. ": failed with " .. tostring(result)
        elseif result ~= expected then
            failures[#failures + 1] = name .. ": expected " .. tostring(expected) .. ", got " .. tostring(result)
        end
    end
    if #failures > 0 then
        error(table.concat(failures, "\n"), 2)
    end
end

return Kit
