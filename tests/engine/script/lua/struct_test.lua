-- struct.pack, struct.unpack and struct.size against the published layouts.
local T = require "testlib"
local cases = T.cases()

local function z(n) return string.rep("00", n) end
local function f(n) return string.rep("ff", n) end

cases.add("loading", function()
  T.eq(type(struct), "table", "global struct")
  T.eq(package.loaded.struct, struct, "package.loaded.struct")
  local names = {}
  for k in pairs(struct) do names[#names + 1] = k end
  table.sort(names)
  T.eq(names, { "pack", "size", "unpack" })
end)

cases.add("pack", function()
  T.rows({
    { "<i", { 1 }, "01000000" }, { ">i", { 1 }, "00000001" },
    { "<h", { -2 }, "feff" }, { ">H", { 65535 }, "ffff" },
    { "<b", { -1 }, "ff" }, { "B", { 255 }, "ff" }, { "B", { 256 }, "00" }, { "b", { 200 }, "c8" },
    { "<I2", { 4660 }, "3412" }, { ">I3", { 66051 }, "010203" }, { "<i3", { -2 }, "feffff" },
    { "<l", { -1 }, "ffffffffffffffff" }, { "<L", { 2 ^ 32 }, "0000000001000000" }, { "<T", { 5 }, "0500000000000000" },
    { "<f", { 1.5 }, "0000c03f" }, { ">f", { 1.5 }, "3fc00000" },
    { "<d", { 1.5 }, "000000000000f83f" }, { ">d", { -2 }, "c000000000000000" },
    { "c3", { "abcdef" }, "616263" }, { "c0", { "hey" }, "686579" }, { "c", { "xy" }, "78" },
    { "s", { "hi" }, "686900" }, { "s", { "" }, "00" }, { "c0", { "" }, "" }, { "s", { 12 }, "313200" },
    { "<bxh", { 1, 2 }, "01000200" },
    { "!<bi", { 1, 2 }, "0100000002000000" }, { "!2<bi", { 1, 2 }, "010002000000" },
    { "!<bd", { 1, 2 }, "01000000000000000000000000000040" }, { "!4<bd", { 1, 2 }, "010000000000000000000040" },
    { "<bc2i", { 1, "ab", 3 }, "01616203000000" }, { "!<b c2 i", { 1, "ab", 3 }, "0161620003000000" },
    { "!4 b c3 i", { 1, "abc", 2 }, "0161626302000000" },
    { "!<hbi", { 1, 2, 3 }, "0100020003000000" },
    { "!<b i3", { 1, 5 }, "010000050000" }, { "!<bbb i3", { 1, 1, 1, 5 }, "010101050000" },
    { "<!4 b i2 i4 i8", { 1, 2, 3, 4 }, "01000200030000000400000000000000" },
    { "<! b T", { 1, 1 }, "01000000000000000100000000000000" },
    { "<!8 b x d", { 1, 2 }, "01000000000000000000000000000040" },
    { "<hxxxh", { 1, 2 }, "01000000000200" },
    { " < i ", { 7 }, "07000000" },
    { "<i", { 3.9 }, "03000000" }, { "<i", { -3.9 }, "fdffffff" }, { "<i", { "10" }, "0a000000" },
    { "<I", { -1 }, "ffffffff" }, { "<i4", { 2 ^ 32 + 1 }, "01000000" },
    { "<i8", { -2 }, "feffffffffffffff" }, { "<I8", { 2 ^ 63 }, "0000000000000080" },
    { "<i5", { -2 }, "feffffffff" },
    { "<I16", { 1 }, "01" .. z(15) }, { ">i16", { -1 }, z(8) .. f(8) },
    { "<i0", { 5 }, "" }, { "!", {}, "" }, { ">!i", { 1 }, "00000001" },
    { "<i", { 1, 2, 3 }, "01000000" }, -- extra values are ignored
  }, function(row)
    T.eqhex(struct.pack(row[1], unpack(row[2])), row[3])
  end)
end)

cases.add("pack_errors", function()
  T.rows({
    { "c3", { "ab" }, "bad argument #3 to '?' (string too short)" },
    { "s c3", { "q", "ab" }, "#4 to '?' (string too short)" },
    { "z", { 1 }, "#1 to '?' (invalid format option 'z')" },
    { "b2", { 1 }, "(invalid format option '2')" },
    { "\tb", { 1 }, "(invalid format option '\t')" },
    { "!0", {}, "alignment 0 is not a power of 2" },
    { "!3", {}, "alignment 3 is not a power of 2" },
    { "i33", {}, "integral size 33 is larger than limit of 32" },
    { "i99999999999999999999999", {}, "is larger than limit of 32" },
    { "d", { "x" }, "#2 to '?' (number expected, got string)" },
    { "i", {}, "#2 to '?' (number expected" },
    { "i0", {}, "#2 to '?' (number expected" },
    { "c99999999999999999999999", { "abc" }, "(string too short)" },
  }, function(row)
    T.raises(row[3], struct.pack, row[1], unpack(row[2]))
  end)
end)

cases.add("unpack", function()
  local aligned = T.unhex("0100000002000000")
  T.rows({
    { "<i", "01000000", nil, { 1, 5 } },
    { "<i", "787801000000", 3, { 1, 7 } },
    { "<bxh", "01000200", nil, { 1, 2, 5 } },
    { "s", "68690072657374", nil, { "hi", 4 } },
    { "s s", "61006200", nil, { "a", "b", 5 } },
    { "<s c2", "6162006364", nil, { "ab", "cd", 6 } },
    { "B c0", "0361626364", nil, { "abc", 5 } },
    { "<i2 c0", "020078797a", nil, { "xy", 5 } },
    { "<I2 c0 B", "030061626309", nil, { "abc", 9, 7 } },
    { "s c0", "320078797a", nil, { "xy", 5 } },
    { "c2", "616263", nil, { "ab", 3 } },
    { "c3", "616263646566", 2, { "bcd", 5 } },
    { "!<bi", "0100000002000000", nil, { 1, 2, 9 } },
    { "!<bi", "0100000002000000", 2, { 0, 2, 9 } },
    { "!4 b c3 i", "0161626302000000", nil, { 1, "abc", 2, 9 } },
    { "<f", "cdcccc3d", nil, { 0.10000000149011612, 5 } },
    { ">d", "c000000000000000", nil, { -2, 9 } },
    { "<I8", f(8), nil, { 18446744073709551616, 9 } },
    { "<i8", f(8), nil, { -1, 9 } },
    { "<I4 i4", f(8), nil, { 4294967295, -1, 9 } },
    { "<l", f(8), nil, { -1, 9 } }, { "<T", "0100000000000000", nil, { 1, 9 } },
    { "<i3", "feffff", nil, { -2, 4 } }, { ">I3", "010203", nil, { 66051, 4 } },
    { "<i5", "feffffffff", nil, { -2, 6 } }, { ">I5", "0100000000", nil, { 4294967296, 6 } },
    { "<i16", f(16), nil, { -1, 17 } }, { "<I16", "01" .. z(15), nil, { 1, 17 } },
    { ">i16", z(8) .. "80" .. z(7), nil, { -2 ^ 63, 17 } },
    { ">h", "fffe", nil, { -2, 3 } }, { "<H", "fffe", nil, { 65279, 3 } },
    { "b", "80", nil, { -128, 2 } }, { "B", "80", nil, { 128, 2 } },
    { ">i2 <i2", "00010100", nil, { 1, 1, 5 } },
    { "", "616263", nil, { 1 } }, { "", "616263", 3, { 3 } }, { "", "616263", 10, { 10 } },
    { "<", "616263", 4, { 4 } },
    { "i0 b", "05", nil, { 0, 5, 2 } },
  }, function(row)
    T.eq(T.results(struct.unpack(row[1], T.unhex(row[2]), row[3])), T.results(unpack(row[4])))
  end)
  T.eq(T.results(struct.unpack("b", 5)), T.results(53, 2), "a number as data")
  T.eq(select(2, struct.unpack("!<bi", aligned, 2)), 2, "alignment from the data's start")
end)

cases.add("unpack_errors", function()
  T.rows({
    { "x", "", nil, "#2 to '?' (data string too short)" },
    { "<i", "010000", nil, "(data string too short)" },
    { "<i", "01000000", 5, "(data string too short)" },
    { "<", "616263", 10, "(data string too short)" },
    { "B c0", "036162", nil, "#2 to '?' (data string too short)" },
    { "b c0", "ff6162", nil, "(data string too short)" },
    { "c99999999999999999999", "6162", nil, "(data string too short)" },
    { "s", "616263", nil, "unfinished string in data" },
    { "c0", "616263", nil, "format `c0' needs a previous size" },
    { "s c0", "610062", nil, "format `c0' needs a previous size" },
    { "q", "61", nil, "#1 to '?' (invalid format option 'q')" },
    { "<i", "01000000", 0, "#3 to '?' (offset must be 1 or greater)" },
    { "<i", "01000000", -5, "(offset must be 1 or greater)" },
  }, function(row)
    T.raises(row[4], struct.unpack, row[1], T.unhex(row[2]), row[3])
  end)
  T.raises("#3 to '?' (number expected, got string)", struct.unpack, "b", "a", "x")
  T.raises("#2 to '?' (string expected, got no value)", struct.unpack, "b")
  T.raises("stack overflow (too many results)", struct.unpack, string.rep("b", 100000), string.rep("a", 100000))
end)

cases.add("size", function()
  T.rows({
    { "<i", 4 }, { "bhilTfd", 35 }, { "!bhilTfd", 40 }, { "c5 x i2", 8 },
    { "!8 b d", 16 }, { "!b d", 16 }, { "!16 b d", 16 }, { "!1 b d", 9 },
    { "<>!4 b i", 8 }, { "!4 b c3 i", 8 }, { "i3 i5 i7", 15 }, { "c", 1 }, { "", 0 },
    { "q", 0 }, { "b2", 1 },
  }, function(row)
    T.eq(struct.size(row[1]), row[2])
  end)
  T.rows({
    { "s", "#1 to '?' (option 's' has no fixed size)" },
    { "c0", "#1 to '?' (option 'c0' has no fixed size)" },
    { "b s", "(option 's' has no fixed size)" },
    { "!3", "alignment 3 is not a power of 2" },
    { "i33", "integral size 33 is larger than limit of 32" },
    { "?", "#1 to '?' (invalid format option '?')" },
  }, function(row)
    T.raises(row[2], struct.size, row[1])
  end)
end)

cases.add("round_trip", function()
  local fmt = "!<b h i l f d c3 s I3 i7"
  local values = { -5, 1000, -70000, 2 ^ 40, 0.5, -1e300, "abc", "tail", 65536, -3 }
  local packed = struct.pack(fmt, unpack(values))
  local back = T.results(struct.unpack(fmt, packed))
  T.eq(back.n, #values + 1)
  for i, v in ipairs(values) do
    T.eq(back[i], v, "value " .. i)
  end
  T.eq(back[back.n], #packed + 1, "next position")
end)

return cases
