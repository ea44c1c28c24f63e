-- Patterns, through the companion (which builds formats and letters) and at module level.
local T = require "testlib"
local c = require "protobuf.c"
local protobuf = require "protobuf"
local cases = T.cases()

protobuf.register(T.fixture("guild"))

local lud = T.lud

cases.add("pack", function()
  local P9a, P9b = T.unhex("0a0178"), T.unhex("0a01791002")
  T.rows({
    { "P1", "guild.Member nick uid", { "Ann", 7 }, "0a03416e6e1007" },
    { "P2", "guild.Member uid nick", { 7, "Ann" }, "0a03416e6e1007" },
    { "P3", "guild.Member motto rank level online ratio", { "hello", 1, 1, false, 0 }, "" },
    { "P4", "guild.Member motto rank level online ratio", { "", 3, 0, true, 0.25 }, "1a00200361000000000000d03f7001980100" },
    { "P5a", "guild.Member uid", { 0 }, "1000" },
    { "P5b", "guild.Member uid", { -1 }, "10ffffffff0f" },
    { "P6a", "guild.Member scores", { { 1, -1, 300 } }, "320d01ffffffffffffffffff01ac02" },
    { "P6b", "guild.Member scores", { {} }, "" },
    { "P7a", "guild.Member ids", { { 5, 6 } }, "a00105a00106" },
    { "P7b", "guild.Member ids", { { -1 } }, "a001ffffffff0f" },
    { "P8", "guild.Member tags", { { "a", "" } }, "3a01613a00" },
    { "P9a", "guild.Member.Contact address channel", { "x", 1 }, "0a0178" },
    { "P9b", "guild.Member.Contact address channel", { "y", 2 }, "0a01791002" },
    { "P10", "guild.Member contacts", { { P9a, P9b } }, "2a030a01782a050a01791002" },
    { "P11a", "guild.Member badge", { protobuf.pack("guild.Badge title", "t") }, "42030a0174" },
    { "P11b", "guild.Member badge", { "" }, "4200" },
    { "P12", "guild.Member gold gems karma delta", { -2, 2 ^ 40, -1, -3 }, "480550feffffffffffffffff0158808080808020900101" },
    { "P13", "guild.Member stamp", { "\1\2\3\4\5\6\7\8" }, "81010102030405060708" },
    { "P14a", "guild.Member avatar", { "" }, "7a00" },
    { "P14b", "guild.Member avatar", { "\0\1" }, "7a020001" },
    { "P14c", "guild.Member avatar", { "x" }, "7a0178" },
    { "P15a", "guild.Member weight", { 1.5 }, "6d0000c03f" },
    { "P15b", "guild.Member weight", { 0.1 }, "" },
    { "P16", "guild.Member deltas", { { -1, 1, -64 } }, "aa010301027f" },
    { "P17", "guild.Member guild.bonus", { 9 }, "a00609" },
    { "P18", "guild.Stats ranks", { { 3, 0 } }, "1a020300" },
    { "P19a", "guild.Member rank", { 3 }, "2003" },
    { "P19b", "guild.Member online", { true }, "7001" },
    { "P20a", "guild.Member mask", { lud(0x12345678) }, "8d0178563412" },
    { "P20b", "guild.Member mask", { 7 }, "" },
    { "P21a", "guild.Stats speeds", { { 1, 2 } }, "0a080000803f00000040" },
    { "P21b", "guild.Stats marks", { { lud(1), lud(2) } }, "2a080100000002000000" },
    { "P22", "guild.Member contacts", { { "" } }, "2a00" },
    { "stamp of a longer string", "guild.Member stamp", { "\1\2\3\4\5\6\7\8\9" }, "81010102030405060708" },
    { "history unpacked enums", "guild.Stats history", { { 3, 9 } }, "30033009" },
    { "big packed", "guild.Stats big", { { -1 } }, "3a0affffffffffffffffff01" },
    { "message as a table", "guild.Member badge", { { T.lud(0), 0 } }, "4200" },
  }, function(row)
    T.eqhex(protobuf.pack(row[2], unpack(row[3])), row[4])
  end)
end)

cases.add("pack_errors", function()
  T.rows({
    { "P23", "guild.Member nick uid", { "Ann" }, "bad argument #5 to '?' (number expected, got no value)" },
    { "P24", "guild.Member scores", { 5 }, "need table for array type" },
    { "P25", "guild.Member badge", { nil }, "bad argument #4 to '?' (string expected, got nil)" },
    { "short int64", "guild.Member stamp", { "\1\2" }, "Need an 8 length string for int64" },
    { "bad element", "guild.Member scores", { { 1, "x" } }, "bad argument #4 to '?' (number expected, got string)" },
    { "string element", "guild.Member tags", { { "a", {} } }, "(string expected, got table)" },
    { "unknown code", "guild.Member bogus", {}, "0" },
  }, function(row)
    T.raises(row[4], protobuf.pack, row[2], unpack(row[3], 1, 1))
  end)
  local E = c._env_new()
  c._env_register(E, T.fixture("guild"))
  local p = c._pattern_new(E, "guild.Member", "@nick %s uid %d")
  T.raises("unknown format z", c._pattern_pack, p, "zi", 0, "a", 1)
  T.raises("unknown format ", c._pattern_pack, p, "s", 0, "a", 1)
  T.eqhex(c._pattern_pack(p, "sQ", 0, "a", 1), "0a0161", "an unknown uppercase letter is ignored")
  T.raises("Need a userdata", c._pattern_pack, c._pattern_new(E, "guild.Member", "@badge %s"), "m", 0, { T.lud(0), 3 })
end)

cases.add("pattern_new", function()
  local E = c._env_new()
  c._env_register(E, T.fixture("guild"))
  T.rows({
    { "guild.Nope", "@zz %d", "Pattern new can't find proto" },
    { "guild.Member", "@zz %d", "Pattern @new query none exist field" },
    { "guild.Member", "@nick %q", "Pattern @new use an invalid ctype" },
    { "guild.Member", "@nick %s uid %s", "Pattern @new ctype check error" },
    { "guild.Member", "nick %s", "Pattern @new use an invalid ctype" },
    { "guild.Member", "@nick", "Pattern @new use an invalid ctype" },
    { "guild.Member", "@nick %ss", "Pattern @new use an invalid ctype" },
    { "guild.Member", "@scores %d", "Pattern @new ctype check error" },
    { "guild.Member", "@ratio %d", "Pattern @new ctype check error" },
    { "guild.Member", "@rank %b", "Pattern @new ctype check error" },
    { "guild.Member", "@badge %d", "Pattern @new ctype check error" },
  }, function(row)
    T.raises("create patten " .. row[1] .. " (" .. row[2] .. ") failed", c._pattern_new, E, row[1], row[2])
    T.eq(c._last_error(E), row[3])
  end)
  for _, format in ipairs({ "@nick %s uid %d", "@", "@ rank %c level %h online %b ratio %f weight %F gold %D" }) do
    T.eq(type(c._pattern_new(E, "guild.Member", format)), "userdata", format)
  end
  T.raises("(string expected, got no value)", c._pattern_new, E, "guild.Member")
  T.rows({
    { "ixrsmbpduIXRSMBPDU", 652 }, { "i", 4 }, { "s", 16 }, { "I", 64 }, { "z", 64 }, { "", 0 },
  }, function(row)
    T.eq(c._pattern_size(row[1]), row[2])
  end)
end)

cases.add("unpack", function()
  local B = T.unhex("2a030a01782a050a01791002")
  local base = T.address(B)
  local contacts = protobuf.unpack("guild.Member contacts", B)
  T.eq(#contacts, 2, "U7")
  T.eq({ T.address(contacts[1][1]) - base, contacts[1][2] }, { 2, 3 }, "U7 first")
  T.eq({ T.address(contacts[2][1]) - base, contacts[2][2] }, { 7, 5 }, "U7 second")
  T.eq(T.results(protobuf.unpack("guild.Member.Contact address channel", contacts[2][1], contacts[2][2])),
    T.results("y", 2), "U8 from a pointer")
  T.eq(T.results(protobuf.unpack("guild.Member.Contact address channel", unpack(contacts[1]))), T.results("x", 1), "U8")
  T.eqhex(protobuf.pack("guild.Member contacts", { contacts[2] }), "2a050a01791002", "U9")
  local empty = T.unhex("4200")
  local badge = protobuf.unpack("guild.Member badge", empty)
  T.eq({ T.address(badge[1]) - T.address(empty), badge[2] }, { 2, 0 }, "U15")

  T.rows({
    { "U1", "guild.Member nick uid", "0a03416e6e1007", { "Ann", 7 } },
    { "U2", "guild.Member uid nick", "0a03416e6e1007", { 7, "Ann" } },
    { "U3", "guild.Member motto rank level online ratio weight gold gems stamp mask avatar badge contacts scores", "",
      { "hello", 1, 1, false, 0, 0.1, 0, 0, string.rep("\0", 8), lud(0), "", { lud(0), 0 }, {}, {} } },
    { "U4", "guild.Member rank online ratio weight gold gems stamp mask avatar karma delta",
      "2003700161000000000000e03f6d0000c03f50feffffffffffffffff015880808080802081010102030405060708"
        .. "8d01785634127a0200014805",
      { 3, true, 0.5, 1.5, -2, 1099511627776, "\1\2\3\4\5\6\7\8", lud(0x12345678), "\0\1", 0, -3 } },
    { "U5", "guild.Member karma", "900101", { -1 } },
    { "U6", "guild.Member scores ids tags deltas", "320801ffffffff0fac02a00105a001063a01613a00aa010301027f",
      { { 1, -1, 300 }, { 5, 6 }, { "a", "" }, { -1, 1, -64 } } },
    { "U10", "guild.Member rank", "2009", { 9 } },
    { "U11a", "guild.Member nick", "0a01410a0142", { "B" } },
    { "U11b", "guild.Member nick", "", { "" } },
    { "U12", "guild.Stats ranks history", "1a0203003003", { { 3, 0 }, { 3 } } },
    { "U13", "guild.Stats speeds flags", "0a080000803f0000004012020100", { { 1, 2 }, { true, false } } },
    { "U14a", "guild.Member scores", "30013002", { { 1, 2 } } },
    { "U14b", "guild.Member ids", "a201020506", { { 5, 6 } } },
    { "sint64 packed", "guild.Stats swings", "22020102", { { -1, 1 } } },
    { "fixed32 packed", "guild.Stats marks", "2a080100000002000000", { { lud(1), lud(2) } } },
    { "int64 packed", "guild.Stats big", "3a0fffffffffffffffffff018080808020", { { -1, 8589934592 } } },
    { "uint32 truncated", "guild.Badge level", "10ffffffffffffffffff01", { 4294967295 } },
    { "extension", "guild.Member guild.bonus", "a00609", { 9 } },
    { "other fields skipped", "guild.Member uid", "0801 1007 3a0161", { 7 } },
    { "field twice in a pattern", "guild.Member uid uid", "1007", { 7, 7 } },
  }, function(row)
    T.eq(T.results(protobuf.unpack(row[2], T.unhex(row[3]))), T.results(unpack(row[4], 1, #row[4])))
  end)
end)

cases.add("unpack_failures", function()
  T.rows({
    { "U16a", "guild.Member nick", "0a0541", "Pattern unpack open context error" },
    { "U16b", "guild.Member nick", "3203ac02", "Pattern unpack open context error" },
    { "U17a", "guild.Member nick", "0801", "Pattern unpack field error" },
    { "U17b", "guild.Stats speeds", "0a03000080", "Pattern unpack field error" },
    { "group", "guild.Member nick", "0b0c", "Pattern unpack open context error" },
    { "singular sent packed", "guild.Member uid", "120101", "Pattern unpack field error" },
    { "fixed32 sent as varint", "guild.Member mask", "8801 01", "Pattern unpack field error" },
  }, function(row)
    protobuf.lasterror()
    T.eq(T.results(protobuf.unpack(row[2], T.unhex(row[3]))), T.results(), "no values")
    T.eq(protobuf.lasterror(), row[4])
  end)
  local E = c._env_new()
  c._env_register(E, T.fixture("guild"))
  local p = c._pattern_new(E, "guild.Member", "@nick %s")
  T.raises("Need a userdata", c._pattern_unpack, p, "s", 0, {})
  T.raises("Need a userdata", c._pattern_unpack, p, "s", 0, T.lud(0), 2)
  T.eq(T.results(c._pattern_unpack(p, "s", 0, T.lud(0), 0)), T.results(""), "a null pointer with length 0")
  T.raises("unknown format q", c._pattern_unpack, p, "q", 0, "")
  T.eq(T.results(c._pattern_unpack(p, "S", 0, T.unhex("0a01410a0142"))), T.results({ "A", "B" }), "letters pick the shape")
end)

return cases
