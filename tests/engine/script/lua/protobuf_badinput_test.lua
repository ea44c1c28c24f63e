-- Bad input of every kind gets a clear error or the documented failure result, never a crash.
local T = require "testlib"
local c = require "protobuf.c"
local cases = T.cases()

local E = c._env_new()
c._env_register(E, T.fixture("guild"))
c._env_register(E, T.fixture("ledger"))
c._env_register(E, T.fixture("extras"))

local TYPES = { "guild.Member", "guild.Stats", "guild.Guild", "ledger.Entry", "extras.Defaults", "extras.Node",
  "google.protobuf.FileDescriptorSet" }
local GOOD = T.unhex("0a03416e6e10072a030a01782a050a01791002320801ffffffff0fac025880808080802050feffffffffffffffff01"
  .. "810101020304050607088d0178563412700161000000000000e03f2009a00609")

-- Deterministic pseudo-random bytes.
local function garbage(seed, length)
  local bytes, x = {}, seed
  for i = 1, length do
    x = (x * 1103515245 + 12345) % 2147483648
    bytes[i] = string.char(math.floor(x / 65536) % 256)
  end
  return table.concat(bytes)
end

-- Runs one buffer through every decoding path and checks each outcome has its documented form.
local function try_all(buffer)
  for _, typename in ipairs(TYPES) do
    c._last_error(E)
    local ok = c._decode(E, function(_, b) return #b end, {}, typename, buffer)
    assert(type(ok) == "boolean")
    local r = c._rmessage_new(E, typename, buffer)
    if r then
      c._rmessage_size(r, "nick")
      c._rmessage_string(r, "nick")
      c._rmessage_integer(r, "uid", 0)
      c._rmessage_message(r, "contacts", 0)
      c._rmessage_delete(r)
    else
      assert(c._last_error(E) == "rmessage decode context error")
    end
  end
  local results = T.results(c._pattern_unpack(c._pattern_new(E, "guild.Member", "@nick %s contacts %a scores %a"),
    "sMI", 0, buffer))
  assert(results.n == 0 or results.n == 3)
end

cases.add("truncated_wire_bytes", function()
  for length = 0, #GOOD - 1 do
    try_all(GOOD:sub(1, length))
  end
  -- A prefix that ends inside a record is malformed everywhere.
  local t = {}
  T.eq(c._decode(E, print, t, "guild.Member", GOOD:sub(1, 4)), false)
  T.eq(c._last_error(E), "decode context error")
  T.eq(t, {})
end)

cases.add("garbage_wire_bytes", function()
  for seed = 1, 300 do
    try_all(garbage(seed, seed % 64))
  end
  for _, hex in ipairs({ "ff", "ffffffffffffffffffffff", "0fffffffff", "0affffffff0f", "8001", "00", "0000",
      "f8ffffff7f00", "fdffffff0f00000000", "1e", "1f" }) do
    try_all(T.unhex(hex))
  end
end)

cases.add("unknown_names", function()
  T.eq(c._decode(E, print, {}, "guild.Nope", ""), false)
  T.eq(c._last_error(E), "Proto not found")
  T.eq(c._decode(E, print, {}, "guild.Rank", ""), false, "an enum is not a message")
  T.eq(T.results(c._rmessage_new(E, "", "")), T.results())
  T.eq(c._wmessage_new(E, "guild.Member.Channel"), T.lud(0))
  T.raises("create patten guild (@) failed", c._pattern_new, E, "guild", "@")
  T.eq(c._env_type(E, "", ""), 0)
  T.eq(T.results(c._env_enum_id(E, "", "")), T.results())
  local r = c._rmessage_new(E, "guild.Member", "")
  T.eq({ c._rmessage_integer(r, "", 0), c._rmessage_string(r, "\0"), c._rmessage_size(r, "nick\0") }, { 0, "", 0 })
  local w = c._wmessage_new(E, "guild.Member")
  c._wmessage_integer(w, "nick\0", 1)
  T.eq(c._last_error(E), "wmessage_interger query key error", "keys with a zero byte are compared whole")
end)

cases.add("malformed_descriptor_sets", function()
  local guild = T.fixture("guild")
  for length = 1, #guild - 1 do
    local F = c._env_new()
    local ok, err = pcall(c._env_register, F, guild:sub(1, length))
    local reason = c._last_error(F)
    assert(ok or (err:find("register fail", 1, true) and reason:find("^register ")), reason)
  end
  for seed = 1, 200 do
    local F = c._env_new()
    local ok = pcall(c._env_register, F, garbage(seed, 1 + seed % 97))
    assert(ok or c._last_error(F):find("^register "))
  end
  -- A file that names itself as its own dependency never gets ready.
  local F = c._env_new()
  local w = c._wmessage_new(F, "google.protobuf.FileDescriptorSet")
  local file = c._wmessage_message(w, "file")
  c._wmessage_string(file, "name", "self.proto")
  c._wmessage_string(file, "dependency", "self.proto")
  T.raises("register fail", c._env_register, F, c._wmessage_buffer_string(w))
  T.eq(c._last_error(F), "register dependency error")
  -- Required fields missing from an option: the set does not parse.
  local u = c._wmessage_new(F, "google.protobuf.FileDescriptorSet")
  local f = c._wmessage_message(u, "file")
  c._wmessage_string(f, "name", "opt.proto")
  local uninterpreted = c._wmessage_message(c._wmessage_message(f, "options"), "uninterpreted_option")
  c._wmessage_message(uninterpreted, "name")
  T.raises("register fail", c._env_register, F, c._wmessage_buffer_string(u))
  T.eq(c._last_error(F), "register open google.protobuf.FileDescriptorSet fail")
end)

cases.add("wrong_argument_types", function()
  local r = c._rmessage_new(E, "guild.Member", "")
  local w = c._wmessage_new(E, "guild.Member")
  local p = c._pattern_new(E, "guild.Member", "@nick %s uid %d")
  T.rows({
    { "_env_type typename", function() c._env_type(E, nil) end, "#2 to '_env_type' (string expected, got nil)" },
    { "_env_type key", function() c._env_type(E, "guild.Member", {}) end, "(string expected, got table)" },
    { "_env_register bytes", function() c._env_register(E, true) end, "(string expected, got boolean)" },
    { "_decode callback", function() c._decode(E, {}, {}, "guild.Member", "") end, "(function expected, got table)" },
    { "_decode target", function() c._decode(E, print, nil, "guild.Member", "") end, "(table expected, got nil)" },
    { "_decode length", function() c._decode(E, print, {}, "guild.Member", newproxy(), "x") end, "#6 to '_decode' (number expected, got string)" },
    { "_decode negative length", function() c._decode(E, print, {}, "guild.Member", newproxy(), -1) end, "(length must not be negative)" },
    { "_rmessage_new typename", function() c._rmessage_new(E, {}, "") end, "(string expected, got table)" },
    { "_rmessage_new length", function() c._rmessage_new(E, "guild.Member", newproxy(), {}) end, "(number expected, got table)" },
    { "_rmessage_integer key", function() c._rmessage_integer(r, nil, 0) end, "(string expected, got nil)" },
    { "_rmessage_integer index", function() c._rmessage_integer(r, "uid", "first") end, "(number expected, got string)" },
    { "_rmessage_string index", function() c._rmessage_string(r, "nick", {}) end, "(number expected, got table)" },
    { "_wmessage_real value", function() c._wmessage_real(w, "ratio", "x") end, "(number expected, got string)" },
    { "_wmessage_uint52 value", function() c._wmessage_uint52(w, "gems", nil) end, "(number expected, got nil)" },
    { "_wmessage_message key", function() c._wmessage_message(w, 5 == 5) end, "(string expected, got boolean)" },
    { "_pattern_new format", function() c._pattern_new(E, "guild.Member", nil) end, "(string expected, got nil)" },
    { "_pattern_pack letters", function() c._pattern_pack(p, nil, 0) end, "(string expected, got nil)" },
    { "_pattern_pack value", function() c._pattern_pack(p, "si", 0, "a", {}) end, "#5 to '_pattern_pack' (number expected, got table)" },
    { "_pattern_unpack letters", function() c._pattern_unpack(p, 5 > 4, 0, "") end, "(string expected, got boolean)" },
    { "_pattern_size letters", function() c._pattern_size(nil) end, "(string expected, got nil)" },
    { "_add_rmessage anchor", function() c._add_rmessage(r, r) end, "userdata 1 is nil" },
    { "struct.pack format", function() struct.pack(nil) end, "(string expected, got nil)" },
    { "struct.unpack offset", function() struct.unpack("b", "a", {}) end, "(number expected, got table)" },
    { "struct.size format", function() struct.size({}) end, "(string expected, got table)" },
  }, function(row)
    T.raises(row[3], row[2])
  end)
end)

cases.add("extreme_values", function()
  -- Out-of-range numbers give some value, never a fault.
  local w = c._wmessage_new(E, "guild.Member")
  for _, x in ipairs({ 1 / 0, -1 / 0, 0 / 0, 2 ^ 64, -2 ^ 64, 2 ^ 70, 1e308 }) do
    c._wmessage_int52(w, "gold", x)
    c._wmessage_uint52(w, "gems", math.abs(x))
    c._wmessage_real(w, "weight", x)
    c._wmessage_real(w, "ratio", x)
    struct.pack("<i8 I8 f d b i16", x, math.abs(x), x, x, x, x)
  end
  local bytes = c._wmessage_buffer_string(w)
  T.eq(c._rmessage_new(E, "guild.Member", bytes) ~= nil, true)
end)

return cases
