-- Assertions and fixtures shared by the script tests.
local T = {}

function T.hex(s)
  return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

function T.unhex(h)
  h = h:gsub("%s", "")
  assert(#h % 2 == 0, "odd hex string " .. h)
  return (h:gsub("..", function(b) return string.char(tonumber(b, 16)) end))
end

function T.fixture(name)
  local f = assert(io.open(FIXTURES .. "/" .. name .. ".pb", "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end

T.lud = testhost.lud
T.address = testhost.address

local function show(v, seen)
  local kind = type(v)
  if kind == "string" then
    if v:find("[^%w%p ]") then
      return "hex:" .. T.hex(v)
    end
    return string.format("%q", v)
  elseif kind == "table" then
    seen = seen or {}
    if seen[v] then
      return "<cycle>"
    end
    seen[v] = true
    local keys = {}
    for k in pairs(v) do
      keys[#keys + 1] = k
    end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    local parts = {}
    for _, k in ipairs(keys) do
      parts[#parts + 1] = "[" .. show(k, seen) .. "]=" .. show(v[k], seen)
    end
    return "{" .. table.concat(parts, ",") .. "}"
  elseif kind == "number" then
    return string.format("%.17g", v)
  end
  return tostring(v)
end
T.show = show

local function same(a, b)
  if rawequal(a, b) then
    return true
  end
  if type(a) ~= type(b) then
    return false
  end
  if type(a) == "number" then
    return a == b or (a ~= a and b ~= b)
  end
  if type(a) ~= "table" then
    return a == b
  end
  for k, v in pairs(a) do
    if not same(v, rawget(b, k)) then
      return false
    end
  end
  for k in pairs(b) do
    if rawget(a, k) == nil then
      return false
    end
  end
  return true
end
T.same = same

-- Fails unless actual equals expected (deeply for tables, NaN equal to NaN).
function T.eq(actual, expected, label)
  if not same(actual, expected) then
    error((label and label .. ": " or "") .. "got " .. show(actual) .. ", expected " .. show(expected), 2)
  end
end

-- Fails unless the hex of actual equals the expected hex.
function T.eqhex(actual, expectedHex, label)
  if type(actual) ~= "string" or T.hex(actual) ~= expectedHex:gsub("%s", "") then
    error((label and label .. ": " or "") .. "got " .. show(actual) .. ", expected hex:" .. expectedHex, 2)
  end
end

-- The results of a call packed with their count.
function T.results(...)
  return { n = select("#", ...), ... }
end

-- Fails unless fn(...) raises an error whose message contains text.
function T.raises(text, fn, ...)
  local ok, err = pcall(fn, ...)
  if ok then
    error("expected an error containing " .. show(text) .. ", got none", 2)
  end
  if not tostring(err):find(text, 1, true) then
    error("expected an error containing " .. show(text) .. ", got " .. show(err), 2)
  end
  return err
end

-- Runs check(row) for every row and fails with every failing row's label and message.
function T.rows(rows, check)
  local failures = {}
  for i, row in ipairs(rows) do
    local ok, err = pcall(check, row)
    if not ok then
      failures[#failures + 1] = tostring(row.id or row[1] or ("row " .. i)) .. ": " .. tostring(err)
    end
  end
  if #failures > 0 then
    error(#failures .. " of " .. #rows .. " rows failed:\n  " .. table.concat(failures, "\n  "), 2)
  end
end

-- A case list in declaration order: cases:add(name, fn), then return cases.
function T.cases()
  local list = {}
  function list.add(name, fn)
    list[#list + 1] = { name, fn }
  end
  return list
end

return T
