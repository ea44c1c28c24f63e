-- Writers: the bytes of each kind of write, default skipping, layout, and writer errors.
local T = require "testlib"
local c = require "protobuf.c"
local cases = T.cases()

local E = c._env_new()
c._env_register(E, T.fixture("guild"))
c._env_register(E, T.fixture("ledger"))

local lud = T.lud

-- Short names for the writers, as the vector tables use them.
local function int(w, k, v) c._wmessage_integer(w, k, v) end
local function str(w, k, v) c._wmessage_string(w, k, v) end
local function real(w, k, v) c._wmessage_real(w, k, v) end
local function i52(w, k, v) c._wmessage_int52(w, k, v) end
local function u52(w, k, v) c._wmessage_uint52(w, k, v) end
local function i32(w, k, v) c._wmessage_int32(w, k, v) end
local function i64(w, k, v) c._wmessage_int64(w, k, v) end
local function sub(w, k, fill)
  local s = c._wmessage_message(w, k)
  if fill then fill(s) end
  return s
end

-- Runs build(w) on a new writer of typename and returns its bytes.
local function written(typename, build)
  local w = c._wmessage_new(E, typename)
  build(w)
  local bytes = c._wmessage_buffer_string(w)
  c._wmessage_delete(w)
  return bytes
end

local M, S, L = "guild.Member", "guild.Stats", "ledger.Entry"

cases.add("writes", function()
  T.rows({
    { "W1", M, function(w) str(w, "nick", "Ann"); int(w, "uid", 7) end, "0a03416e6e1007" },
    { "W2", M, function(w) int(w, "uid", 0) end, "1000" },
    { "W3", M, function(w) str(w, "motto", "hello") end, "" },
    { "W4", M, function(w) str(w, "motto", "") end, "1a00" },
    { "W5", M, function(w) str(w, "rank", "MEMBER") end, "" },
    { "W6", M, function(w) str(w, "rank", "LEADER") end, "2003" },
    { "W7a", M, function(w) int(w, "rank", 3) end, "2003" },
    { "W7b", M, function(w) int(w, "rank", 1) end, "" },
    { "W8a", M, function(w) int(w, "level", 1) end, "" },
    { "W8b", M, function(w) int(w, "level", 0) end, "980100" },
    { "W9", M, function(w) int(w, "scores", 1); int(w, "scores", -1); int(w, "scores", 300) end, "320801ffffffff0fac02" },
    { "W10", M, function(w) int(w, "scores", 0) end, "320100" },
    { "W11", M, function(w) int(w, "deltas", -1); int(w, "deltas", 1); int(w, "deltas", -64) end, "aa010301027f" },
    { "W12", M, function(w)
      sub(w, "contacts", function(s) str(s, "address", "x"); str(s, "channel", "CHAT") end)
      str(w, "nick", "B")
    end, "0a01422a030a0178" },
    { "W13", M, function(w) sub(w, "contacts") end, "2a00" },
    { "W14", M, function(w)
      local a, b = sub(w, "contacts"), sub(w, "contacts")
      str(b, "address", "b")
      str(a, "address", "a")
    end, "2a030a01612a030a0162" },
    { "W15", M, function(w) int(w, "delta", -3) end, "4805" },
    { "W16", M, function(w) i52(w, "gold", -2) end, "50feffffffffffffffff01" },
    { "W17", M, function(w) int(w, "gold", -1) end, "50ffffffffffffffffff01" },
    { "W18a", M, function(w) u52(w, "gems", 2 ^ 40) end, "58808080808020" },
    { "W18b", M, function(w) u52(w, "gems", 1.9) end, "5801" },
    { "W19", M, function(w) real(w, "ratio", 0.5) end, "61000000000000e03f" },
    { "W20a", M, function(w) real(w, "weight", 1.5) end, "6d0000c03f" },
    { "W20b", M, function(w) real(w, "weight", 0.1) end, "" },
    { "W20c", M, function(w) real(w, "weight", 0) end, "6d00000000" },
    { "W21a", M, function(w) int(w, "online", 1) end, "7001" },
    { "W21b", M, function(w) int(w, "online", 0) end, "" },
    { "W21c", M, function(w) int(w, "online", 2) end, "7002" },
    { "W22a", M, function(w) str(w, "avatar", "\0\1") end, "7a020001" },
    { "W22b", M, function(w) str(w, "avatar", "") end, "" },
    { "W22c", M, function(w) str(w, "avatar", "x") end, "7a0178" },
    { "W23", M, function(w) i64(w, "stamp", "\1\2\3\4\5\6\7\8") end, "81010102030405060708" },
    { "W24a", M, function(w) i64(w, "stamp", "\5\0\0\0\0\0\0\0") end, "81010500000000000000" },
    { "W24b", M, function(w) i64(w, "stamp", string.rep("\0", 8)) end, "" },
    { "W25", M, function(w) i52(w, "karma", -1) end, "900101" },
    { "W26", M, function(w) u52(w, "ids", 5); u52(w, "ids", 6) end, "a00105a00106" },
    { "W27", M, function(w) str(w, "tags", "a"); str(w, "tags", "") end, "3a01613a00" },
    { "W28", M, function(w) int(w, "guild.bonus", 9) end, "a00609" },
    { "W29a", M, function(w) int(w, "uid", 2 ^ 32 + 5) end, "1005" },
    { "W29b", M, function(w) int(w, "uid", 3.7) end, "1003" },
    { "W29c", M, function(w) int(w, "uid", "12") end, "100c" },
    { "W30a", M, function(w) int(w, "uid", -3.7) end, "10fdffffffffffffffff01" },
    { "W30b", M, function(w) int(w, "uid", -1) end, "10ffffffffffffffffff01" },
    { "W30c", M, function(w) int(w, "uid", 2 ^ 31) end, "1080808080f8ffffffff01" },
    { "W31", M, function(w)
      sub(w, "badge", function(s) str(s, "title", "t") end)
      int(w, "scores", 2); int(w, "uid", 3); str(w, "nick", "N")
    end, "10030a014e32010242030a0174" },
    { "W32", M, function(w) int(w, "uid", 1); int(w, "uid", 2) end, "10011002" },
    { "W33a", M, function(w) i32(w, "mask", lud(0x12345678)) end, "8d0178563412" },
    { "W33b", M, function(w) i32(w, "mask", lud(0)) end, "" },
    { "W34a", "guild.Badge", function(w) u52(w, "level", 2 ^ 32 + 1) end, "1001" },
    { "W34b", "guild.Badge", function(w) int(w, "level", -1) end, "10ffffffff0f" },
    { "W35", S, function(w) real(w, "speeds", 1.0) end, "0a040000803f" },
    { "W36", S, function(w) real(w, "speeds", 1.0); real(w, "speeds", 2.0) end, "0a080000803f00000040" },
    { "W37", S, function(w) int(w, "flags", 1); int(w, "flags", 0) end, "12020100" },
    { "W38", S, function(w) str(w, "ranks", "LEADER"); str(w, "ranks", "RECRUIT") end, "1a020300" },
    { "W39", S, function(w) str(w, "ranks", "RECRUIT") end, "1a0100" },
    { "W40", S, function(w) i52(w, "swings", -1); i52(w, "swings", 1) end, "22020102" },
    { "W41", S, function(w) i32(w, "marks", lud(1)) end, "2a0401000000" },
    { "W42", S, function(w) i32(w, "marks", lud(1)); i32(w, "marks", lud(2)) end, "2a080100000002000000" },
    { "W43", S, function(w) str(w, "history", "RECRUIT"); str(w, "history", "LEADER") end, "30003003" },
    { "W44", S, function(w) i52(w, "big", -1); i52(w, "big", 2 ^ 33) end, "3a0fffffffffffffffffff018080808020" },
    { "W45", S, function(w) int(w, "flags", 1); i52(w, "big", 1) end, "1201013a0101" },
    { "W46", L, function(w) int(w, "amounts", 1); int(w, "amounts", 2) end, "08010802" },
    { "W47", L, function(w) sub(w, "totals", function(s) str(s, "key", "a"); int(s, "value", 1) end) end, "12050a01611001" },
    { "W48", L, function(w) str(w, "memo", "") end, "" },
    { "i52 on int32", M, function(w) i52(w, "uid", -1) end, "10ffffffffffffffffff01" },
    { "i64 from a pointer", M, function(w) i64(w, "stamp", lud(0x0102)) end, "81010201000000000000" },
    { "int on fixed32", M, function(w) int(w, "mask", -1) end, "8d01ffffffff" },
    { "int on a packed enum", S, function(w) int(w, "ranks", 9) end, "1a0109" },
    { "nested twice", "guild.Guild", function(w)
      local m = sub(w, "members")
      str(m, "nick", "A")
      sub(m, "contacts", function(s) str(s, "address", "z") end)
      str(w, "name", "G")
    end, "0a0147" .. "1208" .. "0a0141" .. "2a030a017a" },
  }, function(row)
    T.eqhex(written(row[2], row[3]), row[4])
  end)
end)

cases.add("writes_that_do_nothing", function()
  T.rows({
    { "int on a string", function(w) int(w, "nick", 5) end, "" },
    { "string on an integer", function(w) str(w, "uid", "5") end, "" },
    { "real on an integer", function(w) real(w, "uid", 5) end, "" },
    { "integer on a double", function(w) int(w, "ratio", 5) end, "" },
    { "string on a message", function(w) str(w, "badge", "x") end, "" },
    { "unknown key, integer", function(w) int(w, "zzz", 9) end, "wmessage_interger query key error" },
    { "unknown key, int52", function(w) i52(w, "zzz", 1) end, "wmessage_interger query key error" },
    { "unknown key, uint52", function(w) u52(w, "zzz", 1) end, "wmessage_interger query key error" },
    { "unknown key, int32", function(w) i32(w, "zzz", lud(1)) end, "wmessage_interger query key error" },
    { "unknown key, int64", function(w) i64(w, "zzz", "12345678") end, "wmessage_interger query key error" },
    { "unknown key, real", function(w) real(w, "zzz", 1) end, "wmessage_real query key error" },
  }, function(row)
    c._last_error(E)
    T.eq(written(M, row[2]), "")
    T.eq(c._last_error(E), row[3])
  end)
end)

-- Keys made at run time and collected between calls name their own field and no other, in writers and
-- readers alike.
cases.add("keys_made_at_run_time", function()
  for i = 1, 50 do
    local bytes = written(M, function(w)
      int(w, "u" .. ("id"):sub(1, 2), 7)
      collectgarbage()
      int(w, "uid" .. i, 9)
      str(w, ("%s"):format("nick"), "Ann")
    end)
    T.eqhex(bytes, "10070a03416e6e")
    local r = c._rmessage_new(E, M, bytes)
    collectgarbage()
    T.eq(c._rmessage_integer(r, "ui" .. "d", 0), 7)
    T.eq(c._rmessage_string(r, "ni" .. "ck", 0), "Ann")
    T.eq(c._rmessage_integer(r, "uid" .. i, 0), 0)
    c._rmessage_delete(r)
  end
  c._last_error(E)
end)

cases.add("writer_errors", function()
  T.rows({
    { "bogus enum", M, function(w) str(w, "rank", "BOGUS") end, "Write string error : BOGUS", "wmessage_string invalid enum" },
    { "empty enum", M, function(w) str(w, "rank", "") end, "Write string error : ", "wmessage_string invalid enum" },
    { "enum number", M, function(w) str(w, "rank", "2") end, "Write string error : 2", "wmessage_string invalid enum" },
    { "packed enum", S, function(w) str(w, "ranks", "PINK") end, "Write string error : PINK", "wmessage_string packed invalid enum" },
    { "unknown key", M, function(w) str(w, "zzz", "v") end, "Write string error : v", "wmessage_string query key error" },
    { "int32 of a number", M, function(w) i32(w, "mask", 5) end, "Need a lightuserdata for int32", "" },
    { "int32 of a full userdata", M, function(w) i32(w, "mask", newproxy()) end, "Need a lightuserdata for int32", "" },
    { "int64 of 2 bytes", M, function(w) i64(w, "stamp", "\1\2") end, "Need an 8 length string for int64", "" },
    { "int64 of a number", M, function(w) i64(w, "stamp", 5) end, "Need an int64 type", "" },
    { "uint52 of -1", M, function(w) u52(w, "gems", -1) end, "negative number : -1 passed to unsigned field", "" },
    { "uint52 of -2.5", M, function(w) u52(w, "gems", -2.5) end, "negative number : -2.5 passed to unsigned field", "" },
    { "integer of a string", M, function(w) int(w, "uid", "x") end, "bad argument #3 to '_wmessage_integer' (number expected, got string)", "" },
    { "integer of nothing", M, function(w) c._wmessage_integer(w, "uid") end, "(number expected, got no value)", "" },
    { "int52 of a table", M, function(w) i52(w, "gold", {}) end, "(number expected, got table)", "" },
    { "real of a boolean", M, function(w) real(w, "ratio", true) end, "(number expected, got boolean)", "" },
    { "string of nil", M, function(w) str(w, "nick", nil) end, "(string expected, got nil)", "" },
    { "key of nil", M, function(w) int(w, nil, 1) end, "bad argument #2 to '_wmessage_integer' (string expected, got nil)", "" },
  }, function(row)
    c._last_error(E)
    local w = c._wmessage_new(E, row[2])
    T.raises(row[4], row[3], w)
    T.eq(c._last_error(E), row[5], "last error")
    T.eq(c._wmessage_buffer_string(w), "", "nothing written")
    c._wmessage_delete(w)
  end)
  T.eqhex(written(M, function(w) str(w, "nick", 12) end), "0a023132")
  c._last_error(E)
  T.eq(T.results(c._wmessage_message(c._wmessage_new(E, M), "zzz")), T.results(T.lud(0)))
  T.eq(c._last_error(E), "wmessage_message query key error")
  c._wmessage_message(c._wmessage_new(E, M), "nick")
  T.eq(c._last_error(E), "wmessage_message query key error", "not a message field")
  local none = c._wmessage_new(E, "guild.Nope")
  T.eq(none, T.lud(0))
  T.raises("userdata 1 is nil", c._wmessage_buffer_string, none)
  T.raises("userdata 1 is nil", c._wmessage_integer, none, "uid", 1)
end)

cases.add("finalizing", function()
  local w = c._wmessage_new(E, M)
  sub(w, "badge", function(s) str(s, "title", "t") end)
  int(w, "scores", 4)
  T.eqhex(c._wmessage_buffer_string(w), "32010442030a0174", "first")
  T.eqhex(c._wmessage_buffer_string(w), "32010442030a0174", "again")
  int(w, "uid", 5)
  sub(w, "badge")
  local pointer, length = c._wmessage_buffer(w)
  T.eq(type(pointer), "userdata")
  T.eq(length, 8, "writes after finalizing change nothing")
  c._wmessage_delete(w)

  local v = c._wmessage_new(E, M)
  str(v, "nick", "Zed")
  local p, n = c._wmessage_buffer(v)
  T.eq(n, 5)
  local r = c._rmessage_new(E, M, p, n)
  T.eq(c._rmessage_string(r, "nick"), "Zed")
  local t = {}
  T.eq(c._decode(E, print, t, M, p, n), true)
  T.eq(t.nick, "Zed")
  c._wmessage_delete(v)

  -- A sub-writer finalized on its own, then as part of its parent.
  local parent = c._wmessage_new(E, M)
  local child = sub(parent, "badge", function(s) str(s, "title", "q") end)
  T.eqhex(c._wmessage_buffer_string(child), "0a0171")
  T.eqhex(c._wmessage_buffer_string(parent), "42030a0171")
  c._wmessage_delete(child) -- not a root: nothing happens
  T.eqhex(c._wmessage_buffer_string(child), "0a0171")
  c._wmessage_delete(parent)
  T.raises("userdata 1 is nil", c._wmessage_buffer_string, child)
end)

cases.add("nesting_limit", function()
  local D = c._env_new()
  c._env_register(D, T.fixture("extras"))
  local root = c._wmessage_new(D, "extras.Node")
  local node = root
  T.raises("nesting deeper than 100", function()
    for _ = 1, 1000 do
      node = c._wmessage_message(node, "next")
    end
  end)
  c._wmessage_integer(node, "value", 7)
  local bytes = c._wmessage_buffer_string(root)
  c._wmessage_delete(root)
  -- 100 levels read back; one more is too deep for a reader.
  local r = c._rmessage_new(D, "extras.Node", bytes)
  T.eq(c._last_error(D), "")
  local cursor = r
  for _ = 1, 100 do
    cursor = c._rmessage_message(cursor, "next")
  end
  T.eq(c._rmessage_integer(cursor, "value", 0), 7, "innermost value")
  local function varint(n)
    local out = ""
    repeat
      local byte = n % 128
      n = (n - byte) / 128
      out = out .. string.char(n > 0 and byte + 128 or byte)
    until n == 0
    return out
  end
  local deeper = "\8\7"
  for _ = 1, 101 do
    deeper = "\18" .. varint(#deeper) .. deeper
  end
  T.eq(c._rmessage_new(D, "extras.Node", deeper) ~= nil, true)
  T.eq(c._last_error(D), "rmessage decode context error")
end)

return cases
