-- The protocol-buffer module's table, envs, registration, type queries, handles and GC anchors.
local T = require "testlib"
local c = require "protobuf.c"
local cases = T.cases()

local function newenv(...)
  local E = c._env_new()
  for _, name in ipairs({ ... }) do
    c._env_register(E, T.fixture(name))
  end
  return E
end

local FUNCTIONS = {
  "_env_new", "_env_register", "_env_type", "_env_enum_id", "_last_error", "_decode", "_gc", "_add_pattern",
  "_add_rmessage", "_rmessage_new", "_rmessage_delete", "_rmessage_integer", "_rmessage_int32", "_rmessage_int64",
  "_rmessage_int52", "_rmessage_uint52", "_rmessage_real", "_rmessage_string", "_rmessage_message",
  "_rmessage_size", "_wmessage_new", "_wmessage_delete", "_wmessage_integer", "_wmessage_real",
  "_wmessage_string", "_wmessage_message", "_wmessage_int32", "_wmessage_int64", "_wmessage_int52",
  "_wmessage_uint52", "_wmessage_buffer", "_wmessage_buffer_string", "_pattern_new", "_pattern_delete",
  "_pattern_size", "_pattern_pack", "_pattern_unpack",
}

cases.add("loading", function()
  T.eq(package.loaded["protobuf.c"], c, "package.loaded")
  T.eq(protobuf.c, c, "global protobuf.c")
  local names = {}
  for name, value in pairs(c) do
    T.eq(type(value), "function", name)
    names[#names + 1] = name
  end
  table.sort(names)
  local expected = { unpack(FUNCTIONS) }
  table.sort(expected)
  T.eq(names, expected)
  -- Opening again gives the same table, and handles made before stay valid.
  local E = newenv("guild")
  T.eq(package.preload["protobuf.c"](), c, "second opening")
  T.eq(c._env_type(E, "guild.Member"), true, "env after reopening")
end)

cases.add("registration", function()
  local move_only, base, ledger = T.fixture("move_only"), T.fixture("base"), T.fixture("ledger")
  T.rows({
    { "empty", function(E)
      T.raises("register fail", c._env_register, E, "")
      T.eq(c._last_error(E), "register empty")
    end },
    { "garbage", function(E)
      T.raises("register fail", c._env_register, E, "\255\255")
      T.eq(c._last_error(E), "register open google.protobuf.FileDescriptorSet fail")
    end },
    { "missing dependency", function(E)
      T.raises("register fail", c._env_register, E, move_only)
      T.eq(c._last_error(E), "register dependency error")
      T.eq(c._env_type(E, "app.Move"), false)
    end },
    { "with imports", function(E)
      T.eq(T.results(c._env_register(E, T.fixture("move_all"))), T.results())
      T.eq(c._env_type(E, "app.Move"), true)
      T.eq(c._env_type(E, "base.Coord"), true)
      T.eq(T.results(c._env_type(E, "app.Move", "to")), T.results(6, "base.Coord"))
    end },
    { "joined, dependency last", function(E)
      c._env_register(E, move_only .. base)
      T.eq(c._env_type(E, "app.Move"), true)
    end },
    { "one after the other, then again", function(E)
      c._env_register(E, base)
      c._env_register(E, move_only)
      c._env_register(E, base)
      T.eq(c._last_error(E), "")
      T.eq(c._env_type(E, "app.Move", "speed"), 1)
    end },
    { "no rollback", function(E)
      T.raises("register fail", c._env_register, E, move_only .. ledger)
      T.eq(c._last_error(E), "register dependency error")
      T.eq(c._env_type(E, "ledger.Entry"), true)
      T.eq(c._env_type(E, "app.Move"), false)
    end },
    { "duplicate definition", function(E)
      c._env_register(E, T.fixture("guild"))
      T.raises("register fail", c._env_register, E, T.fixture("dup"))
      local err = c._last_error(E)
      T.eq(err:sub(1, #"register build error: "), "register build error: ", err)
      T.eq(c._env_type(E, "guild.Badge", "other"), 0)
    end },
    { "built-in types", function(E)
      T.eq(c._env_type(E, "google.protobuf.FileDescriptorSet"), true)
      T.eq(T.results(c._env_type(E, "google.protobuf.FieldDescriptorProto", "type")),
        T.results(4, "google.protobuf.FieldDescriptorProto.Type"))
      T.eq(c._env_type(E, "google.protobuf.FileDescriptorProto", "syntax"), 5)
      T.eq(c._env_enum_id(E, "google.protobuf.FieldDescriptorProto.Label", "LABEL_REPEATED"), 3)
    end },
    { "not a string", function(E)
      T.raises("(string expected, got table)", c._env_register, E, {})
    end },
    { "nil env", function()
      T.raises("userdata 1 is nil", c._env_register, nil, "")
    end },
  }, function(row)
    row[2](c._env_new())
  end)
end)

-- A FileDescriptorSet written through the module itself.
local function file_set(E, files)
  local w = c._wmessage_new(E, "google.protobuf.FileDescriptorSet")
  for _, file in ipairs(files) do
    local f = c._wmessage_message(w, "file")
    c._wmessage_string(f, "name", file.name)
    if file.package then
      c._wmessage_string(f, "package", file.package)
    end
    for _, dependency in ipairs(file.dependency or {}) do
      c._wmessage_string(f, "dependency", dependency)
    end
    for _, message in ipairs(file.message_type or {}) do
      c._wmessage_string(c._wmessage_message(f, "message_type"), "name", message)
    end
    for _, ext in ipairs(file.extension or {}) do
      local x = c._wmessage_message(f, "extension")
      c._wmessage_string(x, "name", ext.name)
      c._wmessage_integer(x, "number", ext.number)
      c._wmessage_string(x, "label", "LABEL_OPTIONAL")
      c._wmessage_string(x, "type", ext.type)
      c._wmessage_string(x, "extendee", ext.extendee)
    end
  end
  local bytes = c._wmessage_buffer_string(w)
  c._wmessage_delete(w)
  return bytes
end

cases.add("registration_of_written_sets", function()
  local E = newenv("guild")
  -- A set carrying descriptor.proto again has that entry skipped.
  c._env_register(E, file_set(E, { { name = "google/protobuf/descriptor.proto", package = "x", message_type = { "Bogus" } } }))
  T.eq(c._env_type(E, "x.Bogus"), false, "skipped built-in file")
  -- An extension from a file registered after the message it extends.
  local before = c._rmessage_new(E, "guild.Member", "\10\1A")
  c._env_register(E, file_set(E, { {
    name = "late.proto", package = "late", dependency = { "guild.proto" },
    extension = { { name = "later", number = 101, type = "TYPE_STRING", extendee = ".guild.Member" } },
  } }))
  T.eq(c._env_type(E, "guild.Member", "late.later"), 5)
  local w = c._wmessage_new(E, "guild.Member")
  c._wmessage_string(w, "late.later", "hi")
  T.eqhex(c._wmessage_buffer_string(w), "aa06026869")
  local r = c._rmessage_new(E, "guild.Member", c._wmessage_buffer_string(w))
  T.eq(c._rmessage_string(r, "late.later"), "hi")
  T.eq(c._rmessage_string(before, "late.later"), "", "reader made before the extension")
  T.eq(c._rmessage_string(before, "nick"), "A")
  local t = {}
  T.eq(c._decode(E, print, t, "guild.Member", c._wmessage_buffer_string(w)), true)
  T.eq(t["late.later"], "hi")
  -- An undefined type is a build error.
  T.raises("register fail", c._env_register, E, file_set(E, { {
    name = "broken.proto", package = "broken",
    extension = { { name = "x", number = 102, type = "TYPE_INT32", extendee = ".nowhere.Thing" } },
  } }))
  T.eq(c._last_error(E):find("register build error: ", 1, true), 1)
end)

cases.add("type_queries", function()
  local E = newenv("guild", "ledger", "extras")
  T.eq(T.results(c._env_type(E, "guild.Member")), T.results(true))
  T.eq(c._env_type(E, "guild.Rank"), false)
  T.eq(c._env_type(E, "guild.Nope"), false)
  T.eq(T.results(c._env_type(E, "guild.Nope", "x")), T.results(0))
  T.eq(T.results(c._env_type(E, "guild.Member", nil, "ignored")), T.results(true))
  local rows = {}
  local function add(typename, list)
    for i = 1, #list, 2 do
      local expected = list[i + 1]
      rows[#rows + 1] = { typename .. "." .. list[i], typename, list[i],
        type(expected) == "table" and expected or { expected } }
    end
  end
  add("guild.Member", {
    "nick", 5, "uid", 1, "motto", 5, "rank", { 4, "guild.Rank" }, "contacts", { 134, "guild.Member.Contact" },
    "scores", 129, "tags", 133, "badge", { 6, "guild.Badge" }, "delta", 1, "gold", 10, "gems", 11, "ratio", 2,
    "weight", 2, "online", 3, "avatar", 9, "stamp", 7, "mask", 8, "karma", 10, "level", 1, "ids", 139,
    "deltas", 129, "guild.bonus", 1, "bonus", 0, "nosuch", 0, "Nick", 0,
  })
  add("guild.Stats", {
    "speeds", 130, "flags", 131, "ranks", { 132, "guild.Rank" }, "swings", 138, "marks", 136,
    "history", { 132, "guild.Rank" }, "big", 138,
  })
  add("ledger.Entry", { "amounts", 129, "totals", { 134, "ledger.Entry.TotalsEntry" }, "memo", 5 })
  add("ledger.Entry.TotalsEntry", { "key", 5, "value", 1 })
  add("extras.Defaults", { "Blob", 0, "blob", 0, "pick", 1, "label", 5, "extras.Node.note", 5, "neg", 7 })
  T.rows(rows, function(row)
    T.eq(T.results(c._env_type(E, row[2], row[3])), T.results(unpack(row[4])))
  end)
  T.eq(c._env_type(E, "guild.Member.Contact", 1), 0, "a number key is a string")
end)

cases.add("enum_ids", function()
  local E = newenv("guild", "extras")
  T.rows({
    { "guild.Rank", "OFFICER", { 2 } },
    { "guild.Member.Channel", "VOICE", { 2 } },
    { "guild.Rank", "X", {} },
    { "guild.Nope", "X", {} },
    { "guild.Member", "nick", {} },
    { "extras.Mood", "GLAD", { 1 } },
    { "extras.Mood", "SAD", {} }, -- negative numbers are hidden
  }, function(row)
    T.eq(T.results(c._env_enum_id(E, row[1], row[2])), T.results(unpack(row[3])))
  end)
  T.raises("(string expected, got no value)", c._env_enum_id, E, "guild.Rank")
end)

cases.add("last_error", function()
  local E = newenv("guild")
  T.eq(c._last_error(E), "")
  c._rmessage_new(E, "guild.Nope", "")
  c._wmessage_new(E, "guild.Member") -- success leaves the text alone
  T.eq(c._last_error(E), "Proto not found")
  T.eq(c._last_error(E), "", "cleared by reading")
  local F = newenv("guild")
  c._decode(E, print, {}, "guild.Nope", "")
  T.eq(c._last_error(F), "", "each env has its own")
end)

cases.add("handle_checks", function()
  local E = newenv("guild")
  local r = c._rmessage_new(E, "guild.Member", "")
  local w = c._wmessage_new(E, "guild.Member")
  local p = c._pattern_new(E, "guild.Member", "@nick %s")
  local stale = c._wmessage_new(E, "guild.Member")
  c._wmessage_delete(stale)
  local stale_reader = c._rmessage_new(E, "guild.Member", "")
  c._rmessage_delete(stale_reader)
  local bad = { nil, T.lud(0), T.lud(12345), "x", 5, {}, stale, stale_reader }
  local calls = {
    { "_env_register", function(h) return c._env_register(h, "") end, { r, w, p } },
    { "_env_type", function(h) return c._env_type(h, "guild.Member") end, { r, w, p } },
    { "_env_enum_id", function(h) return c._env_enum_id(h, "guild.Rank", "MEMBER") end, { r } },
    { "_last_error", function(h) return c._last_error(h) end, { r, w } },
    { "_decode", function(h) return c._decode(h, print, {}, "guild.Member", "") end, { w } },
    { "_rmessage_new", function(h) return c._rmessage_new(h, "guild.Member", "") end, { r } },
    { "_rmessage_integer", function(h) return c._rmessage_integer(h, "uid", 0) end, { E, w, p } },
    { "_rmessage_string", function(h) return c._rmessage_string(h, "nick") end, { E, w } },
    { "_rmessage_message", function(h) return c._rmessage_message(h, "badge") end, { E, w } },
    { "_rmessage_size", function(h) return c._rmessage_size(h, "tags") end, { w } },
    { "_rmessage_delete", function(h) return c._rmessage_delete(h) end, { w, E, p } },
    { "_wmessage_new", function(h) return c._wmessage_new(h, "guild.Member") end, { w } },
    { "_wmessage_integer", function(h) return c._wmessage_integer(h, "uid", 1) end, { E, r, p } },
    { "_wmessage_string", function(h) return c._wmessage_string(h, "nick", "x") end, { r } },
    { "_wmessage_message", function(h) return c._wmessage_message(h, "badge") end, { r } },
    { "_wmessage_buffer", function(h) return c._wmessage_buffer(h) end, { r, E } },
    { "_wmessage_buffer_string", function(h) return c._wmessage_buffer_string(h) end, { r } },
    { "_pattern_new", function(h) return c._pattern_new(h, "guild.Member", "@nick %s") end, { p } },
    { "_pattern_pack", function(h) return c._pattern_pack(h, "s", 0, "x") end, { E, r, w } },
    { "_pattern_unpack", function(h) return c._pattern_unpack(h, "s", 0, "") end, { r } },
    { "_add_pattern", function(h) return c._add_pattern(h, p) end, { E, r } },
  }
  T.rows(calls, function(call)
    local handles = { unpack(bad) }
    for _, h in ipairs(call[3]) do handles[#handles + 1] = h end
    for i = 1, #bad + #call[3] do
      T.raises("userdata 1 is nil", call[2], handles[i])
    end
  end)
  local anchor = c._gc(E)
  T.raises("userdata 2 is nil", c._add_pattern, anchor, r)
  T.raises("userdata 2 is nil", c._add_rmessage, anchor, p)
  T.raises("userdata 5 is nil", c._decode, E, print, {}, "guild.Member", T.lud(0), 0)
  T.raises("userdata 5 is nil", c._decode, E, print, {}, "guild.Member", nil)
  -- These accept nil and dead handles.
  T.eq(T.results(c._wmessage_delete(nil)), T.results())
  c._wmessage_delete(T.lud(0))
  c._wmessage_delete(stale)
  c._pattern_delete(nil)
  c._pattern_delete(p)
  c._pattern_delete(p)
  T.raises("userdata 1 is nil", c._pattern_pack, p, "s", 0, "x")
  T.eq(type(c._gc(nil)), "userdata")
end)

cases.add("gc_anchor", function()
  local E = newenv("guild")
  local anchor = c._gc(E)
  local listed = c._rmessage_new(E, "guild.Member", "\10\1A")
  local pattern = c._pattern_new(E, "guild.Member", "@nick %s")
  c._add_rmessage(anchor, listed)
  c._add_pattern(anchor, pattern)
  c._rmessage_delete(listed) -- deleting a listed reader first is harmless
  local loose = c._rmessage_new(E, "guild.Member", "")
  local sub = c._rmessage_message(loose, "badge")
  anchor = nil
  collectgarbage()
  collectgarbage()
  T.raises("userdata 1 is nil", c._env_type, E, "guild.Member")
  T.raises("userdata 1 is nil", c._rmessage_string, loose, "nick")
  T.raises("userdata 1 is nil", c._rmessage_size, sub, "title")
  T.raises("userdata 1 is nil", c._pattern_unpack, pattern, "s", 0, "")
  -- A finalizer called by hand on another userdata does nothing.
  local meta = getmetatable(c._gc(nil))
  meta.__gc(io.stdout)
  meta.__gc(newproxy())
  -- An env dropped in the middle of decode callbacks stays usable until the call ends.
  local F = newenv("guild")
  local holder = { c._gc(F) }
  local t = {}
  T.eq(c._decode(F, function(typename, bytes)
    holder[1] = nil
    collectgarbage()
    collectgarbage()
    return typename .. #bytes
  end, t, "guild.Member", T.unhex("2a00420210012a0178")), true)
  T.eq(t.contacts, { "guild.Member.Contact0", "guild.Member.Contact1" })
  T.raises("userdata 1 is nil", c._last_error, F)
  c._env_new() -- frees what was retired
end)

cases.add("envs_left_to_close", function()
  -- Envs without anchors, readers, writers and patterns never deleted: all freed when the state closes.
  for i = 1, 3 do
    local E = newenv("guild", "ledger")
    c._rmessage_new(E, "guild.Member", T.unhex("0a03416e6e2a030a0178"))
    local w = c._wmessage_new(E, "guild.Member")
    c._wmessage_message(c._wmessage_message(w, "contacts"), "address")
    c._wmessage_message(w, "contacts")
    c._pattern_new(E, "guild.Member", "@nick %s")
    if i == 2 then
      c._gc(E)
    end
  end
end)

return cases
