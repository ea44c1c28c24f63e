-- The companion protobuf.lua on the module: table encode and decode, defaults, and a round trip of the kind
-- the game's scripts make.
local T = require "testlib"
local protobuf = require "protobuf"
local cases = T.cases()

protobuf.register(T.fixture("guild"))
protobuf.register_file(FIXTURES .. "/ledger.pb")
protobuf.register(T.fixture("extras"))

local M = "guild.Member"

cases.add("module_table", function()
  T.eq(package.loaded.protobuf, protobuf)
  T.eq(protobuf.c, require "protobuf.c", "the module sits in the companion's table")
  T.eq(protobuf.check(M), true)
  T.eq(protobuf.check("guild.Rank"), false)
  T.eq(protobuf.check(M, "nick"), true)
  T.eq(protobuf.check(M, "nosuch"), false)
  T.eq(protobuf.enum_id("guild.Rank", "LEADER"), 3)
  T.eq(protobuf.enum_id("guild.Rank", "NOPE"), nil)
end)

cases.add("encode", function()
  T.rows({
    { M, { nick = "Ann" }, "0a03416e6e" },
    { M, { contacts = { { address = "x" }, { address = "y" } } }, "2a030a01782a030a0179" },
    { M, { contacts = { { channel = "CHAT" } } }, "2a00" },
    { M, { badge = {} }, "4200" },
    { M, { badge = { title = "t" } }, "42030a0174" },
    { M, { scores = { 1, 2, 3 } }, "3203010203" },
    { M, { scores = {} }, "" },
    { M, { online = false }, "" },
    { M, { online = true }, "7001" },
    { M, { online = 0 }, "7001" },
    { M, { rank = "OFFICER" }, "2002" },
    { M, { nick = 5 }, "0a0135" },
    { "guild.Guild", { members = { { nick = "A" }, { uid = 0 } } }, "12030a014112021000" },
    { "guild.Stats", { history = { "LEADER", "RECRUIT" } }, "30033000" },
    { "guild.Stats", { ranks = { "LEADER", "RECRUIT" } }, "1a020300" },
    { "ledger.Entry", { amounts = { 1, 2 } }, "08010802" },
    { "ledger.Entry", { memo = "m" }, "1a016d" },
    { "ledger.Entry", { memo = "" }, "" },
    { M, { gold = -2 }, "50feffffffffffffffff01" },
    { M, { gems = 2 ^ 53 }, "588080808080808010" },
    { M, { stamp = "\1\0\0\0\0\0\0\0" }, "81010100000000000000" },
    { M, { mask = T.lud(7) }, "8d0107000000" },
    { M, { ["guild.bonus"] = 3 }, "a00603" },
  }, function(row)
    T.eqhex(protobuf.encode(row[1], row[2]), row[3])
  end)
  T.eq(protobuf.encode(M, { nick = "Ann" }, function(p, n, x) return type(p) .. ":" .. n .. ":" .. x end, "X"),
    "userdata:5:X")
end)

cases.add("encode_errors", function()
  T.rows({
    { M, { rank = 2 }, "Write string error : 2" },
    { M, { stamp = 5 }, "Need an int64 type" },
    { M, { mask = 5 }, "Need a lightuserdata for int32" },
    { M, { nosuch = 5 }, "nosuch" },
    { M, { [1] = 5 }, "1" },
    { M, { uid = true }, "bad argument #3 to '?' (number expected, got boolean)" },
    { M, { gems = -1 }, "negative number : -1 passed to unsigned field" },
    { M, { badge = { nope = 1 } }, "nope" },
    { "guild.Nope", {}, "userdata 1 is nil" },
    { "guild.Nope", { nick = "x" }, "nick" },
  }, function(row)
    T.raises(row[3], protobuf.encode, row[1], row[2])
  end)
end)

cases.add("decode", function()
  local t = protobuf.decode(M, T.unhex("0a03416e6e1007"))
  local present = {}
  for k, v in pairs(t) do present[k] = v end
  T.eq(present, { nick = "Ann", uid = 7 }, "pairs shows the wire fields only")
  T.rows({
    { "motto", "hello" }, { "rank", "MEMBER" }, { "level", 1 }, { "online", false }, { "ratio", 0 },
    { "weight", 0.1 }, { "gold", 0 }, { "gems", 0 }, { "delta", 0 }, { "karma", 0 },
    { "stamp", string.rep("\0", 8) }, { "mask", T.lud(0) }, { "avatar", "" }, { "contacts", {} }, { "tags", {} },
    { "scores", {} }, { "ids", {} }, { "guild.bonus", 0 },
  }, function(row)
    T.eq(t[row[1]], row[2])
  end)
  T.eq(t.badge.title, "", "badge.title")
  T.eq(t.badge.level, 0, "badge.level")
  T.eq(rawget(t, "badge") ~= nil and rawget(t, "contacts") ~= nil, true, "tables are stored on first read")
  T.eq(rawget(t, "motto"), nil, "scalars are not")
  T.raises("nosuch", function() return t.nosuch end)

  local contacts = protobuf.decode(M, T.unhex("2a030a0178 2a050a01791002 2a00")).contacts
  T.eq({ contacts[1].address, contacts[1].channel, contacts[2].address, contacts[2].channel, contacts[3].address,
    contacts[3].channel }, { "x", "CHAT", "y", "VOICE", "", "CHAT" })

  T.eq(protobuf.decode(M, T.unhex("2009")).rank, "MEMBER", "an unknown number reads the default")
  local broken = protobuf.decode(M, T.unhex("4203100105"))
  T.eq(type(broken), "table", "a broken nested message fails only when touched")
  T.raises("guild.Badge", function() return broken.badge.title end)

  T.eq(T.results(protobuf.decode(M, T.unhex("0a0541"))), T.results(false, "decode context error"))
  T.eq(protobuf.lasterror(), "")
  T.eq(T.results(protobuf.decode("guild.Nope", "")), T.results(false, "Proto not found"))
end)

cases.add("descriptor_set", function()
  local set = protobuf.decode("google.protobuf.FileDescriptorSet", T.fixture("guild"))
  local file = set.file[1]
  T.eq({ file.name, file.package }, { "guild.proto", "guild" })
  local badge = file.message_type[1]
  T.eq(badge.name, "Badge")
  local title = badge.field[1]
  T.eq({ title.name, title.number, title.label, title.type }, { "title", 1, "LABEL_OPTIONAL", "TYPE_STRING" })
  local rank = file.message_type[2].field[4]
  T.eq({ rank.type, rank.type_name, rank.default_value }, { "TYPE_ENUM", ".guild.Rank", "MEMBER" })
  local leader = file.enum_type[1].value[4]
  T.eq({ leader.name, leader.number }, { "LEADER", 3 })
  local bonus = file.extension[1]
  T.eq({ bonus.name, bonus.extendee, bonus.number }, { "bonus", ".guild.Member", 100 })
  T.eq(file.message_type[2].field[6].options.packed, true)
  T.eq(file.syntax, "", "protoc leaves it out for proto2")
  T.eq(protobuf.decode("google.protobuf.FileDescriptorSet", T.fixture("ledger")).file[1].syntax, "proto3")
  -- The decoded set encodes back to a set that registers.
  local again = protobuf.encode("google.protobuf.FileDescriptorSet", protobuf.extract(set))
  local E = protobuf.c._env_new()
  protobuf.c._env_register(E, again)
  T.eq(protobuf.c._env_type(E, M, "guild.bonus"), 1)
end)

cases.add("open_extension_ranges", function()
  -- The script-side parser writes `extensions 10 to max;` with an end of -1; an end below the start means
  -- the same. Both reach the largest field number.
  local set = { file = { {
    name = "open.proto", package = "open",
    message_type = { {
      name = "Open",
      field = {
        { name = "id", number = 1, label = "LABEL_OPTIONAL", type = "TYPE_INT32" },
        { name = "inner", number = 2, label = "LABEL_OPTIONAL", type = "TYPE_MESSAGE", type_name = ".open.Open.Inner" },
      },
      extension_range = { { start = 10, ["end"] = -1 } },
      nested_type = { {
        name = "Inner",
        field = { { name = "n", number = 1, label = "LABEL_OPTIONAL", type = "TYPE_INT32" } },
        extension_range = { { start = 5, ["end"] = 4 } },
      } },
    } },
    extension = {
      { name = "far", number = 536870911, label = "LABEL_OPTIONAL", type = "TYPE_STRING", extendee = ".open.Open" },
      { name = "deep", number = 5, label = "LABEL_OPTIONAL", type = "TYPE_INT32", extendee = ".open.Open.Inner" },
    },
  } } }
  protobuf.register(protobuf.encode("google.protobuf.FileDescriptorSet", set))
  T.eq(protobuf.check("open.Open", "open.far"), true)
  local bytes = protobuf.encode("open.Open", { id = 7, ["open.far"] = "x", inner = { n = 2, ["open.deep"] = 9 } })
  local t = protobuf.decode("open.Open", bytes)
  T.eq({ t.id, t["open.far"], t.inner.n, t.inner["open.deep"] }, { 7, "x", 2, 9 })
end)

cases.add("defaults_and_extract", function()
  local t = protobuf.default(M, { nick = "A", badge = { title = "t" }, contacts = { { address = "a" } } })
  T.eq({ t.motto, t.badge.level, t.contacts[1].channel, t.level }, { "hello", 0, "CHAT", 1 })
  local d = protobuf.decode("extras.Defaults", "")
  T.rows({
    { "ratio", 0.1 }, { "big", math.huge }, { "tiny", -math.huge }, { "odd", 0 / 0 },
    { "huge", 9.2233720368547758e18 }, { "minus", -7 }, { "top", 4294967295 }, { "neg", T.unhex("fdffffffffffffff") },
    { "yes", true }, { "mood", "CALM" }, { "sad", "SAD" }, { "text", 'a"b' }, { "mask", T.lud(0xffffffff) },
    { "debt", -9000000000 }, { "pick", 3 }, { "label", "" }, { "extras.Node.note", "" },
  }, function(row)
    T.eq(d[row[1]], row[2])
  end)
  T.raises("Blob", function() return d.Blob end)
  local entry = protobuf.decode("ledger.Entry", protobuf.encode("ledger.Entry",
    { totals = { { key = "k", value = 2 }, { key = "j" } } }))
  T.eq({ entry.totals[1].key, entry.totals[1].value, entry.totals[2].key, entry.totals[2].value }, { "k", 2, "j", 0 })

  local g = protobuf.decode("guild.Guild", protobuf.encode("guild.Guild", {
    members = { { nick = "A", badge = { title = "x" } }, { nick = "B", contacts = { { address = "b" } } } },
  }))
  local raw = rawget(g.members, 1)
  T.eq(rawget(raw, 1), M, "still lazy")
  protobuf.extract(g)
  T.eq(rawget(raw, 1), nil, "expanded")
  T.eq(rawget(raw, "nick"), "A")
  T.eq(rawget(rawget(raw, "badge"), "title"), "x")
  T.eq(rawget(rawget(rawget(g.members, 2), "contacts")[1], "address"), "b")
end)

-- The shapes a game message has: nested messages, repeated and packed fields, enums, defaults and 64-bit
-- integers, encoded from a script table and read back field by field.
cases.add("game_round_trip", function()
  local guild = {
    name = "Saltmarch Wardens",
    members = {},
  }
  for i = 1, 20 do
    guild.members[i] = {
      nick = "member" .. i,
      uid = i * 1000 - 5000,
      rank = ({ "RECRUIT", "MEMBER", "OFFICER", "LEADER" })[i % 4 + 1],
      contacts = { { address = "m" .. i .. "@mail", channel = "MAIL" }, { address = "#" .. i } },
      scores = { i, -i, i * i },
      tags = { "t" .. i },
      badge = i % 3 == 0 and { title = "hero", level = i } or nil,
      delta = -i,
      gold = -(2 ^ 40) * i,
      gems = 2 ^ 52 + i,
      ratio = i / 8,
      weight = 0.5,
      online = i % 2 == 0,
      avatar = string.rep("\0\255", i),
      karma = -(2 ^ 50),
      ids = { i, i + 1 },
      deltas = { -i, i },
    }
  end
  local bytes = protobuf.encode("guild.Guild", guild)
  local back = protobuf.decode("guild.Guild", bytes)
  T.eq(back.name, guild.name)
  T.eq(#back.members, 20)
  for i, expected in ipairs(guild.members) do
    local m = back.members[i]
    for _, key in ipairs({ "nick", "uid", "rank", "delta", "gold", "gems", "ratio", "weight", "online", "avatar",
        "karma" }) do
      T.eq(m[key], expected[key], "member " .. i .. " " .. key)
    end
    for _, key in ipairs({ "scores", "tags", "ids", "deltas" }) do
      T.eq(m[key], expected[key], "member " .. i .. " " .. key)
    end
    T.eq(#m.contacts, 2)
    T.eq({ m.contacts[1].address, m.contacts[1].channel, m.contacts[2].channel },
      { expected.contacts[1].address, "MAIL", "CHAT" })
    T.eq(m.badge.title, expected.badge and "hero" or "", "badge " .. i)
    T.eq(m.motto, "hello")
  end
  -- The same bytes through a pattern, and through a reader.
  local name, members = protobuf.unpack("guild.Guild name members", bytes)
  T.eq(name, guild.name)
  T.eq(#members, 20)
  local nick, uid, gold = protobuf.unpack("guild.Member nick uid gold", members[7][1], members[7][2])
  T.eq({ nick, uid, gold }, { "member7", 2000, -(2 ^ 40) * 7 })
  local c = protobuf.c
  local E = c._env_new()
  c._env_register(E, T.fixture("guild"))
  local r = c._rmessage_new(E, "guild.Guild", bytes)
  local fifth = c._rmessage_message(r, "members", 4)
  T.eq(c._rmessage_int52(fifth, "gold", 0), -(2 ^ 40) * 5)
  T.eq(c._rmessage_uint52(fifth, "gems", 0), 2 ^ 52 + 5)
  T.eq(c._rmessage_size(fifth, "scores"), 3)
  c._rmessage_delete(r)
end)

return cases
