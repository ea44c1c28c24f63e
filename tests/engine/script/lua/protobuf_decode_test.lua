-- _decode: what lands in the target table, in wire order, and how each failure leaves it.
local T = require "testlib"
local c = require "protobuf.c"
local cases = T.cases()

local E = c._env_new()
c._env_register(E, T.fixture("guild"))
c._env_register(E, T.fixture("ledger"))

local calls
local function cb(typename, bytes)
  calls[#calls + 1] = { typename, T.hex(bytes) }
  return "<" .. typename .. ">"
end

-- Decodes hex into target (a fresh table by default) and returns ok, target, the callback calls.
local function decode(typename, hex, target)
  calls = {}
  target = target or {}
  c._last_error(E)
  local ok = c._decode(E, cb, target, typename, T.unhex(hex))
  return ok, target, calls
end

cases.add("mixed_buffer", function()
  local target = { tags = { "old" }, nick = "old", keep = 1 }
  local old_tags = target.tags
  local ok = decode("guild.Member", "0a03416e6e 3a0161 2a030a0178 42021001 2a00 f80701", target)
  T.eq(ok, true)
  T.eq(target, {
    nick = "Ann", tags = { "a" }, contacts = { "<guild.Member.Contact>", "<guild.Member.Contact>" },
    badge = "<guild.Badge>", keep = 1,
  })
  T.eq(calls, { { "guild.Member.Contact", "0a0178" }, { "guild.Badge", "1001" }, { "guild.Member.Contact", "" } })
  T.eq(old_tags, { "old" }, "the old array is replaced, not changed")
end)

local M, S = "guild.Member", "guild.Stats"

cases.add("vectors", function()
  local lud = T.lud
  T.rows({
    { "D1", M, "1007 0a0541", false, { x = 1 }, "decode context error", { x = 1 } },
    { "D2", M, "1007 0801", false, { uid = 7 }, "" },
    { "D3", M, "0b0c1007", false, {}, "decode context error" },
    { "D4a", M, "0e01", false, {}, "decode context error" },
    { "D4b", M, "0a0541", false, {}, "decode context error" },
    { "D4c", M, "10ffffffffffffffffffff01", false, {}, "decode context error" },
    { "D6", M, "", true, {} },
    { "D7", M, "2009", true, {} },
    { "D7 clears", M, "2009", true, {}, "", { rank = "x" } },
    { "D8a", M, "10ffffffffffffffffff01", true, { uid = -1 } },
    { "D8b", M, "108080808008", true, { uid = -2147483648 } },
    { "D9", M, "5880808080808080808001", true, { gems = 2 ^ 63 } },
    { "D10", M, "50feffffffffffffffff01", true, { gold = -2 } },
    { "D11", M, "81010102030405060708 8d0178563412", true, { stamp = "\1\2\3\4\5\6\7\8", mask = lud(0x12345678) } },
    { "D12a", M, "7001", true, { online = true } },
    { "D12b", M, "7002", true, { online = true } },
    { "D12c", M, "7000", true, { online = false } },
    { "D13", M, "61000000000000e03f 6d0000c03f", true, { ratio = 0.5, weight = 1.5 } },
    { "D14", M, "4805 900101", true, { delta = -3, karma = -1 } },
    { "D15a", M, "320801ffffffff0fac02", true, { scores = { 1, -1, 300 } } },
    { "D15b", M, "320d01ffffffffffffffffff01ac02", true, { scores = { 1, -1, 300 } } },
    { "D16", M, "30013002", true, { scores = { 1, 2 } } },
    { "D17a", M, "a00105a00106", true, { ids = { 5, 6 } } },
    { "D17b", M, "a201020506", true, { ids = { 5, 6 } } },
    { "D18", M, "aa010301027f", true, { deltas = { -1, 1, -64 } } },
    { "D19", M, "3a01613a00", true, { tags = { "a", "" } } },
    { "D20", M, "a00609", true, { ["guild.bonus"] = 9 } },
    { "D21", M, "0a01410a0142", true, { nick = "B" } },
    { "D22a", M, "f807011007", true, { uid = 7 } },
    { "D22b", M, "0001", true, {} },
    { "D23", M, "42030a0161 42021001", true, { badge = "<guild.Badge>" } },
    { "D24", S, "0a080000803f00000040", true, { speeds = { 1, 2 } } },
    { "D25", S, "1a03020009", true, { ranks = { "OFFICER", "RECRUIT" } } },
    { "D26", S, "300330093000", true, { history = { "LEADER", "RECRUIT" } } },
    { "D27", S, "1203010001", true, { flags = { true, false, true } } },
    { "D28", S, "2a080100000002000000", true, { marks = { lud(1), lud(2) } } },
    { "D29a", S, "3a0fffffffffffffffffff018080808020", true, { big = { -1, 8589934592 } } },
    { "D29b", S, "22020102", true, { swings = { -1, 1 } } },
    { "D30", S, "0a03000080", false, {}, "" },
    { "D31a", "ledger.Entry", "08010802", true, { amounts = { 1, 2 } } },
    { "D31b", "ledger.Entry", "0a020102", true, { amounts = { 1, 2 } } },
    { "D32", "ledger.Entry", "12050a01611001", true, { totals = { "<ledger.Entry.TotalsEntry>" } } },
    -- Beyond the published rows.
    { "float widened", M, "6dcdcccc3d", true, { weight = 0.10000000149011612 } },
    { "uint32 keeps 32 bits", "guild.Badge", "10ffffffffffffffffff01", true, { level = 4294967295 } },
    { "sfixed32 -1", M, "8d01ffffffff", true, { mask = lud(0xffffffff) } },
    { "repeated across other fields", M, "3a01611007 3a0162", true, { uid = 7, tags = { "a", "b" } } },
    { "packed and unpacked mixed", M, "3002 32020304 3005", true, { scores = { 2, 3, 4, 5 } } },
    { "singular double sent as varint", M, "6001", false, {}, "" },
    { "singular int sent as fixed32", M, "1501000000", false, {}, "" },
    { "repeated string sent as varint", M, "3801", false, {}, "" },
    { "message sent as fixed64", M, "410000000000000000", false, {}, "" },
    { "packed varint run past its end", M, "320180", false, {}, "" },
    { "packed fixed32 run of 6 bytes", S, "2a06010000000200", false, {}, "" },
    { "repeated fixed32 sent as varint", S, "2801", false, {}, "" },
    { "unknown field of every wire type", M, "f8070ff9070102030405060708fa0701aafd0701020304", true, {} },
    { "group inside an unknown field", M, "fb07fc07", false, {}, "decode context error" },
    { "tag over 32 bits", M, "8080808080011007", false, {}, "decode context error" },
    { "length over 32 bits", M, "0a808080808001", false, {}, "decode context error" },
    { "empty bytes and string", M, "0a007a00", true, { nick = "", avatar = "" } },
  }, function(row)
    local ok, target = decode(row[2], row[3], row[7] and setmetatable(row[7], nil) or nil)
    T.eq(ok, row[4], "result")
    T.eq(target, row[5], "target")
    T.eq(c._last_error(E), row[6] or "", "last error")
  end)
end)

cases.add("unknown_type", function()
  local target = { a = 1 }
  T.eq(c._decode(E, cb, target, "guild.Nope", "\16\7"), false)
  T.eq(c._last_error(E), "Proto not found")
  T.eq(target, { a = 1 })
end)

cases.add("callback", function()
  -- An error raised by the callback passes through unchanged.
  local marker = {}
  local ok, err = pcall(c._decode, E, function() error(marker) end, {}, M, T.unhex("42021001"))
  T.eq(ok, false)
  T.eq(err, marker)
  -- A nil result assigns nil; in an array the element is dropped.
  local target = { badge = 1 }
  T.eq(c._decode(E, function() return nil end, target, M, T.unhex("42021001 2a00 2a00")), true)
  T.eq(target, { contacts = {} })
  -- Only the first result counts, and the callback may decode in turn.
  local seen = {}
  local function nested(typename, bytes)
    local t = {}
    seen[#seen + 1] = typename
    assert(c._decode(E, nested, t, typename, bytes))
    return t, "ignored"
  end
  target = {}
  T.eq(c._decode(E, nested, target, "guild.Guild", T.unhex("12080a01412a030a017a")), true)
  T.eq(target, { members = { { nick = "A", contacts = { { address = "z" } } } } })
  T.eq(seen, { "guild.Member", "guild.Member.Contact" })
end)

cases.add("arguments", function()
  T.raises("#2 to '?' (function expected, got nil)", c._decode, E, nil, {}, M, "")
  T.raises("#3 to '?' (table expected, got string)", c._decode, E, cb, "x", M, "")
  T.raises("#4 to '?' (string expected, got nil)", c._decode, E, cb, {}, nil, "")
  T.raises("userdata 5 is nil", c._decode, E, cb, {}, M, 12)
  T.raises("#6 to '?' (number expected, got no value)", c._decode, E, cb, {}, M, newproxy())
  local s = T.unhex("0a03416e6e1007")
  local t = {}
  -- A pointer with a length: the bytes are read in place.
  local w = c._wmessage_new(E, M)
  c._wmessage_string(w, "nick", "Ann")
  local p, n = c._wmessage_buffer(w)
  T.eq(c._decode(E, cb, t, M, p, n), true)
  T.eq(t, { nick = "Ann" })
  T.eq(c._decode(E, cb, t, M, p, 0), true, "a length of 0")
  c._wmessage_delete(w)
  T.eq(c._decode(E, cb, {}, M, s), true)
end)

return cases
