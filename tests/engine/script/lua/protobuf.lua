-- Table-level protocol buffers on top of the "protobuf.c" module, used the way the game's scripts use it:
-- encode and decode Lua tables, read defaults, and pack or unpack field lists.
local c = require "protobuf.c"

local assert, error, ipairs, pairs, pcall, type = assert, error, ipairs, pairs, pcall, type
local getmetatable, setmetatable, rawget, rawset = getmetatable, setmetatable, rawget, rawset
local open, concat = io.open, table.concat

module "protobuf"

local env = c._env_new()
local anchor = c._gc(env)

function lasterror()
  return c._last_error(env)
end

function register(bytes)
  c._env_register(env, bytes)
end

function register_file(path)
  local file = assert(open(path, "rb"))
  local bytes = file:read("*a")
  file:close()
  c._env_register(env, bytes)
end

function check(typename, key)
  if key == nil then
    return c._env_type(env, typename)
  end
  return c._env_type(env, typename, key) ~= 0
end

function enum_id(enum_type, name)
  return c._env_enum_id(env, enum_type, name)
end

-- A table whose missing entries are computed once by make(key) and kept.
local function memo(make)
  return setmetatable({}, {
    __index = function(cache, key)
      local value = make(key)
      rawset(cache, key, value)
      return value
    end,
  })
end

-- Encoding ------------------------------------------------------------------------------------------

local encode_fields

local function write_bool(w, key, value)
  c._wmessage_integer(w, key, value and 1 or 0)
end

local value_writers = {
  [1] = c._wmessage_integer,
  [2] = c._wmessage_real,
  [3] = write_bool,
  [4] = c._wmessage_string,
  [5] = c._wmessage_string,
  [7] = c._wmessage_int64,
  [8] = c._wmessage_int32,
  [9] = c._wmessage_string,
  [10] = c._wmessage_int52,
  [11] = c._wmessage_uint52,
}

local function field_writer(typename, key)
  local code, subtype = c._env_type(env, typename, key)
  if code == 0 then
    error(key)
  end
  local repeated = code > 128
  local write = value_writers[repeated and code - 128 or code]
  if (repeated and code - 128 or code) == 6 then
    write = function(w, k, value)
      encode_fields(c._wmessage_message(w, k), subtype, value)
    end
  end
  if not repeated then
    return write
  end
  return function(w, k, list)
    for _, value in ipairs(list) do
      write(w, k, value)
    end
  end
end

-- typename -> key -> writer
local writers = memo(function(typename)
  return memo(function(key) return field_writer(typename, key) end)
end)

function encode_fields(w, typename, t)
  local fields = writers[typename]
  for key, value in pairs(t) do
    fields[key](w, key, value)
  end
end

function encode(typename, t, func, ...)
  local w = c._wmessage_new(env, typename)
  assert(w, typename)
  local ok, err = pcall(encode_fields, w, typename, t)
  if not ok then
    c._wmessage_delete(w)
    error(err, 0)
  end
  local result
  if func then
    local pointer, length = c._wmessage_buffer(w)
    result = func(pointer, length, ...)
  else
    result = c._wmessage_buffer_string(w)
  end
  c._wmessage_delete(w)
  return result
end

-- Decoding ------------------------------------------------------------------------------------------

local message_meta

-- typename -> the empty reader that serves its defaults
local default_readers = memo(function(typename)
  local reader = c._rmessage_new(env, typename, "")
  c._add_rmessage(anchor, reader)
  return reader
end)

local value_readers = {
  [1] = function(r, key) return c._rmessage_integer(r, key, 0) end,
  [2] = function(r, key) return c._rmessage_real(r, key, 0) end,
  [3] = function(r, key) return c._rmessage_integer(r, key, 0) ~= 0 end,
  [4] = function(r, key) return c._rmessage_string(r, key, 0) end,
  [5] = function(r, key) return c._rmessage_string(r, key, 0) end,
  [7] = function(r, key) return c._rmessage_int64(r, key, 0) end,
  [8] = function(r, key) return c._rmessage_int32(r, key, 0) end,
  [9] = function(r, key) return c._rmessage_string(r, key, 0) end,
  [10] = function(r, key) return c._rmessage_int52(r, key, 0) end,
  [11] = function(r, key) return c._rmessage_uint52(r, key, 0) end,
}

-- Nested messages stay {typename, bytes} until first touched.
local lazy_meta = {}

local function lazy(typename, bytes)
  return setmetatable({ typename, bytes }, lazy_meta)
end

local function expand(t)
  local typename, bytes = rawget(t, 1), rawget(t, 2)
  assert(c._decode(env, lazy, t, typename, bytes), typename)
  rawset(t, 1, nil)
  rawset(t, 2, nil)
  return setmetatable(t, message_meta[typename])
end

lazy_meta.__index = function(t, key)
  return expand(t)[key]
end

-- How an absent field reads: scalars from the default reader, messages and lists as fresh tables.
local function field_default(typename, key)
  local code, subtype = c._env_type(env, typename, key)
  if code == 0 then
    return nil
  end
  if code == 6 then
    return function(t)
      local sub = setmetatable({}, message_meta[subtype])
      rawset(t, key, sub)
      return sub
    end
  end
  if code > 128 then
    return function(t)
      local list = {}
      rawset(t, key, list)
      return list
    end
  end
  local read = value_readers[code]
  return function()
    return read(default_readers[typename], key)
  end
end

-- typename -> metatable serving its defaults
message_meta = memo(function(typename)
  local defaults = {}
  return {
    __index = function(t, key)
      local get = defaults[key]
      if get == nil then
        get = field_default(typename, key)
        if get == nil then
          error(key)
        end
        defaults[key] = get
      end
      return get(t)
    end,
  }
end)

function decode(typename, buffer, length)
  local t = {}
  if c._decode(env, lazy, t, typename, buffer, length) then
    return setmetatable(t, message_meta[typename])
  end
  return false, c._last_error(env)
end

-- Attaches the default metatables to a table built by the script, nested messages included.
function default(typename, t)
  t = t or {}
  for key, value in pairs(t) do
    if type(key) == "string" then
      local code, subtype = c._env_type(env, typename, key)
      if code == 6 then
        default(subtype, value)
      elseif code == 134 then
        for _, element in ipairs(value) do
          default(subtype, element)
        end
      end
    end
  end
  return setmetatable(t, message_meta[typename])
end

-- Expands every nested message that is still lazy.
function extract(t)
  if getmetatable(t) == lazy_meta then
    expand(t)
  end
  for _, value in pairs(t) do
    if type(value) == "table" then
      extract(value)
    end
  end
  return t
end

-- Patterns ------------------------------------------------------------------------------------------

local pattern_forms = {
  [1] = { "%d", "i" }, [2] = { "%F", "r" }, [3] = { "%d", "b" }, [4] = { "%d", "i" },
  [5] = { "%s", "s" }, [6] = { "%s", "m" }, [7] = { "%D", "x" }, [8] = { "%d", "p" },
  [9] = { "%s", "s" }, [10] = { "%D", "d" }, [11] = { "%D", "u" },
  [129] = { "%a", "I" }, [130] = { "%a", "R" }, [131] = { "%a", "B" }, [132] = { "%a", "I" },
  [133] = { "%a", "S" }, [134] = { "%a", "M" }, [135] = { "%a", "X" }, [136] = { "%a", "P" },
  [137] = { "%a", "S" }, [138] = { "%a", "D" }, [139] = { "%a", "U" },
}

-- "Type field1 field2 ..." -> { pattern, letters, size }
local patterns = memo(function(fieldlist)
  local typename, fields = fieldlist:match("^%s*(%S+)%s*(.*)$")
  local format, letters = {}, {}
  for field in fields:gmatch("%S+") do
    local code = c._env_type(env, typename, field)
    local form = pattern_forms[code]
    if not form then
      error(code)
    end
    format[#format + 1] = field .. " " .. form[1]
    letters[#letters + 1] = form[2]
  end
  local pattern = c._pattern_new(env, typename, "@" .. concat(format, " "))
  c._add_pattern(anchor, pattern)
  letters = concat(letters)
  return { pattern, letters, c._pattern_size(letters) }
end)

function pack(fieldlist, ...)
  local p = patterns[fieldlist]
  return c._pattern_pack(p[1], p[2], p[3], ...)
end

function unpack(fieldlist, buffer, length)
  local p = patterns[fieldlist]
  return c._pattern_unpack(p[1], p[2], p[3], buffer, length)
end
