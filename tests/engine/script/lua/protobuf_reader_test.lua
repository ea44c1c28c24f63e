-- Readers: values, defaults, sub-readers and sizes of a decoded message, and their failures.
local T = require "testlib"
local c = require "protobuf.c"
local cases = T.cases()

local E = c._env_new()
c._env_register(E, T.fixture("guild"))
c._env_register(E, T.fixture("ledger"))

local M = "guild.Member"
local RB = T.unhex("0a03416e6e10072a030a01782a050a01791002320801ffffffff0fac025880808080802050feffffffffffffffff01"
  .. "810101020304050607088d0178563412700161000000000000e03f2009")

local function call(name, ...)
  return c["_rmessage_" .. name](...)
end

cases.add("values", function()
  local m = c._rmessage_new(E, M, RB)
  T.eq(c._last_error(E), "")
  local contact1 = c._rmessage_message(m, "contacts", 1)
  local contact0 = c._rmessage_message(m, "contacts", 0)
  local badge = c._rmessage_message(m, "badge", 0)
  T.rows({
    { "nick", "string", { m, "nick", 0 }, "Ann" },
    { "nick without index", "string", { m, "nick" }, "Ann" },
    { "uid", "integer", { m, "uid", 0 }, 7 },
    { "motto default", "string", { m, "motto", 0 }, "hello" },
    { "rank number", "integer", { m, "rank", 0 }, 9 },
    { "rank name", "string", { m, "rank", 0 }, nil },
    { "level default", "integer", { m, "level", 0 }, 1 },
    { "size contacts", "size", { m, "contacts" }, 2 },
    { "size nick", "size", { m, "nick" }, 1 },
    { "size motto", "size", { m, "motto" }, 0 },
    { "size scores", "size", { m, "scores" }, 3 },
    { "size bogus", "size", { m, "bogus" }, 0 },
    { "contact 1 address", "string", { contact1, "address" }, "y" },
    { "contact 1 channel", "string", { contact1, "channel" }, "VOICE" },
    { "contact 1 channel number", "integer", { contact1, "channel", 0 }, 2 },
    { "contact 0 address", "string", { contact0, "address" }, "x" },
    { "contact 0 channel default", "string", { contact0, "channel" }, "CHAT" },
    { "badge title", "string", { badge, "title" }, "" },
    { "badge level", "integer", { badge, "level", 0 }, 0 },
    { "badge size", "size", { badge, "title" }, 0 },
    { "scores 0", "integer", { m, "scores", 0 }, 1 },
    { "scores 1", "integer", { m, "scores", 1 }, -1 },
    { "scores 2", "integer", { m, "scores", 2 }, 300 },
    { "scores 3, out of range", "integer", { m, "scores", 3 }, 0 },
    { "scores -1, out of range", "integer", { m, "scores", -1 }, 0 },
    { "gems uint52", "uint52", { m, "gems", 0 }, 1099511627776 },
    { "gems int52", "int52", { m, "gems", 0 }, 1099511627776 },
    { "gems integer", "integer", { m, "gems", 0 }, 0 },
    { "gold int52", "int52", { m, "gold", 0 }, -2 },
    { "gold uint52", "uint52", { m, "gold", 0 }, 18446744073709551614 },
    { "gold integer", "integer", { m, "gold", 0 }, -2 },
    { "gold int64", "int64", { m, "gold", 0 }, T.unhex("feffffffffffffff") },
    { "stamp int64", "int64", { m, "stamp", 0 }, T.unhex("0102030405060708") },
    { "mask int32", "int32", { m, "mask", 0 }, T.lud(0x12345678) },
    { "mask integer", "integer", { m, "mask", 0 }, 305419896 },
    { "online", "integer", { m, "online", 0 }, 1 },
    { "ratio", "real", { m, "ratio", 0 }, 0.5 },
    { "weight default", "real", { m, "weight", 0 }, 0.1 },
    { "real on an integer", "real", { m, "uid", 0 }, 0 },
    { "integer on a string", "integer", { m, "nick", 0 }, 0 },
    { "string on an integer", "string", { m, "uid" }, "" },
    { "string of a message field", "string", { m, "badge" }, "" },
    { "unknown key, int64", "int64", { m, "bogus", 0 }, string.rep("\0", 8) },
    { "unknown key, int32", "int32", { m, "bogus", 0 }, T.lud(0) },
  }, function(row)
    T.eq(T.results(call(row[2], unpack(row[3], 1, 3))), T.results(row[4]))
  end)
  T.eq(c._rmessage_message(m, "bogus", 0), T.lud(0))
  T.eq(c._last_error(E), "Invalid key for sub-message")
  T.eq(c._rmessage_message(m, "nick"), T.lud(0), "not a message field")
  local shared = c._rmessage_message(c._rmessage_new(E, M, ""), "contacts")
  T.eq(c._rmessage_message(m, "contacts", 5), shared, "out of range: the shared default reader")
  T.raises("bad argument #3 to '?' (number expected, got no value)",
    function() return c._rmessage_integer(m, "uid") end)
  c._rmessage_delete(m)
  T.raises("userdata 1 is nil", c._rmessage_string, contact1, "address")
end)

cases.add("empty_reader", function()
  local e = c._rmessage_new(E, M, "")
  T.rows({
    { "nick", "string", { e, "nick" }, "" },
    { "motto", "string", { e, "motto" }, "hello" },
    { "rank name", "string", { e, "rank" }, "MEMBER" },
    { "rank number", "integer", { e, "rank", 0 }, 1 },
    { "level", "integer", { e, "level", 0 }, 1 },
    { "stamp", "int64", { e, "stamp", 0 }, string.rep("\0", 8) },
    { "mask", "int32", { e, "mask", 0 }, T.lud(0) },
    { "contacts", "size", { e, "contacts" }, 0 },
    { "avatar", "string", { e, "avatar" }, "" },
    { "weight", "real", { e, "weight", 0 }, 0.1 },
    { "bogus integer", "integer", { e, "bogus", 0 }, 0 },
    { "bogus real", "real", { e, "bogus", 0 }, 0 },
    { "bogus string", "string", { e, "bogus" }, "" },
  }, function(row)
    T.eq(T.results(call(row[2], unpack(row[3], 1, 3))), T.results(row[4]))
  end)
  -- Default readers are shared and survive deleting anything.
  local d1 = c._rmessage_message(e, "badge")
  local d2 = c._rmessage_message(c._rmessage_new(E, M, ""), "badge")
  T.eq(d1, d2)
  c._rmessage_delete(d1)
  c._rmessage_delete(e)
  T.eq(c._rmessage_string(d1, "title"), "")
end)

cases.add("creation_failures", function()
  c._last_error(E)
  T.eq(T.results(c._rmessage_new(E, "guild.Nope", "")), T.results())
  T.eq(c._last_error(E), "Proto not found")
  T.eq(T.results(c._rmessage_new(E, M, "\10\5A")), T.results())
  T.eq(c._last_error(E), "rmessage decode context error")
  T.raises("userdata 3 is nil", c._rmessage_new, E, M, nil)
  T.raises("userdata 3 is nil", c._rmessage_new, E, M, T.lud(0), 4)
  T.raises("#4 to '?' (number expected, got no value)", c._rmessage_new, E, M, newproxy())
  T.raises("#2 to '?' (string expected, got nil)", c._rmessage_new, E, nil, "")
  local r = c._rmessage_new(E, M, T.lud(0), 0)
  T.eq(c._rmessage_size(r, "nick"), 0, "a null pointer with length 0 is empty")
  c._last_error(E)
  local n = c._rmessage_new(E, M, 88) -- a number is its text: 38 38, tags sent as a varint
  T.eq(c._rmessage_size(n, "tags"), 0)
  T.eq(c._last_error(E), "rmessage decode repeated data error")
end)

cases.add("record_problems", function()
  T.rows({
    { "wrong wire type, singular", "0801 1007", "rmessage decode data error", { uid = 7, nick = "" } },
    { "wrong wire type, singular number", "1501000000 0a0141", "rmessage decode data error", { uid = 0, nick = "A" } },
    { "wrong wire type, repeated", "3801 3a0161", "rmessage decode repeated data error", { tags = 1 } },
    { "wrong wire type, repeated number", "a50101000000 a001 05", "rmessage decode repeated data error", { ids = 1 } },
    { "bad packed run", "320180 3005", "rmessage decode packed data error", { scores = 1 } },
    { "malformed sub-message", "4203100105 0a0141", "rmessage decode context error", { badge = 1, nick = "A" } },
    { "malformed repeated sub-message", "2a020a05 2a030a0178", "rmessage decode context error", { contacts = 1 } },
  }, function(row)
    c._last_error(E)
    local r = c._rmessage_new(E, M, T.unhex(row[2]))
    T.eq(r ~= nil, true, "created")
    T.eq(c._last_error(E), row[3])
    for key, expected in pairs(row[4]) do
      if key == "nick" then
        T.eq(c._rmessage_string(r, key), expected, key)
      elseif key == "uid" then
        T.eq(c._rmessage_integer(r, key, 0), expected, key)
      else
        T.eq(c._rmessage_size(r, key), expected, key)
      end
    end
    c._rmessage_delete(r)
  end)
  -- A malformed singular sub-message reads as an empty one.
  local r = c._rmessage_new(E, M, T.unhex("4203100105"))
  T.eq(c._rmessage_integer(c._rmessage_message(r, "badge"), "level", 0), 0)
  T.eq(c._rmessage_size(c._rmessage_message(r, "badge"), "level"), 0)
  -- Last occurrences win, packed and unpacked forms mix, strings are copies.
  local buffer = T.unhex("0a0141 0a0142 3001 32020203 42021001 42021002")
  local q = c._rmessage_new(E, M, buffer)
  buffer = nil
  collectgarbage()
  T.eq(c._rmessage_string(q, "nick"), "B")
  T.eq({ c._rmessage_integer(q, "scores", 0), c._rmessage_integer(q, "scores", 1), c._rmessage_integer(q, "scores", 2) },
    { 1, 2, 3 })
  T.eq(c._rmessage_integer(c._rmessage_message(q, "badge"), "level", 0), 2)
end)

cases.add("proto3_and_maps", function()
  local r = c._rmessage_new(E, "ledger.Entry", T.unhex("0a020102 0801 12050a01611001 12050a01621002"))
  T.eq(c._rmessage_size(r, "amounts"), 3)
  T.eq(c._rmessage_integer(r, "amounts", 2), 1)
  local second = c._rmessage_message(r, "totals", 1)
  T.eq({ c._rmessage_string(second, "key"), c._rmessage_integer(second, "value", 0) }, { "b", 2 })
  T.eq(c._rmessage_string(r, "memo"), "")
end)

return cases
