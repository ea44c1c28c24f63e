// Feeds arbitrary bytes to every decoding path of the protocol-buffer module, and to struct.unpack.
// The first byte picks the path and the message type; the rest is the input.
#include "engine/script/protobuf/ProtobufModule.h"
#include "engine/script/struct/LuaStruct.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <memory>
#include <vector>

namespace {

// Every call is protected: errors are expected, only crashes and sanitizer reports count.
const char* const harness = R"lua(
local c = require "protobuf.c"
local fixtures, selector, bytes = ...
local function read(name)
  local f = assert(io.open(fixtures .. "/" .. name .. ".pb", "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end
local E = c._env_new()
c._env_register(E, read("guild"))
c._env_register(E, read("ledger"))
c._env_register(E, read("extras"))
local types = { "guild.Member", "guild.Stats", "guild.Guild", "ledger.Entry", "extras.Defaults", "extras.Node",
  "google.protobuf.FileDescriptorSet", "guild.Member.Contact" }
local patterns = {
  c._pattern_new(E, "guild.Member", "@nick %s uid %d contacts %a scores %a stamp %D mask %d gold %D karma %D ratio %F weight %f rank %d"),
  c._pattern_new(E, "guild.Stats", "@speeds %a flags %a ranks %a swings %a marks %a history %a big %a"),
}
local letters = { "siMIxpddrri", "RBIDPID" }

local function walk(r, typename, depth)
  for _, key in ipairs({ "nick", "uid", "rank", "contacts", "scores", "badge", "gold", "gems", "ratio", "weight",
      "stamp", "mask", "karma", "ids", "deltas", "speeds", "ranks", "flags", "next", "children", "value", "file",
      "members", "amounts", "totals", "mood", "huge", "text" }) do
    local n = c._rmessage_size(r, key)
    for i = 0, n do
      c._rmessage_integer(r, key, i)
      c._rmessage_int64(r, key, i)
      c._rmessage_uint52(r, key, i)
      c._rmessage_real(r, key, i)
      c._rmessage_string(r, key, i)
      local sub = c._rmessage_message(r, key, i)
      if depth < 4 then
        pcall(walk, sub, typename, depth + 1)
      end
    end
  end
end

local function decode_all(typename, bytes, depth)
  local t = {}
  c._decode(E, function(sub, b)
    if depth < 8 then
      return decode_all(sub, b, depth + 1)
    end
    return b
  end, t, typename, bytes)
  return t
end

do
  local typename = types[selector % #types + 1]
  local path = math.floor(selector / #types) % 5
  if path == 0 then
    pcall(decode_all, typename, bytes, 0)
  elseif path == 1 then
    local r = c._rmessage_new(E, typename, bytes)
    if r then
      pcall(walk, r, typename, 0)
      c._rmessage_delete(r)
    end
  elseif path == 2 then
    local i = selector % 2 + 1
    pcall(c._pattern_unpack, patterns[i], letters[i], 0, bytes)
  elseif path == 3 then
    local F = c._env_new()
    pcall(c._env_register, F, bytes)
    local anchor = c._gc(F)
  else
    local split = bytes:find("\0", 1, true) or #bytes + 1
    pcall(struct.unpack, bytes:sub(1, split - 1), bytes:sub(split + 1))
    pcall(struct.size, bytes:sub(1, split - 1))
  end
  c._last_error(E)
end
)lua";

} // namespace

// Each input gets its own state, so that every object the module made is freed before the next one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is read below as the selector and size - 1 as the payload length. With no
    // bytes there would be no selector, and the unsigned subtraction would wrap to a huge length.
    if (size == 0)
        return 0;
    // The smart pointer closes the state on return, which runs the finalizers of whatever the
    // harness left uncollected.
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_struct(L);
    lua_pop(L, 1);
    lua_getglobal(L, "package");
    // A loader placed in package.preload is what lets the harness's require "protobuf.c" find the
    // statically linked module without searching for a library on disk.
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_protobuf_c);
    lua_setfield(L, -2, "protobuf.c");
    lua_pop(L, 2);
    // Loading only compiles the chunk and leaves it on the stack as a function. A harness that
    // does not compile would otherwise let inputs pass untested, so it aborts with the message.
    if (luaL_loadstring(L, harness) != 0) {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    // The three pushes must follow the chunk in this order, since it unpacks them from its varargs
    // as fixtures, selector and bytes.
    lua_pushstring(L, SCRIPT_PB_DIR);
    // The selector modulo 8 picks the type, and the selector divided by 8, modulo 5, the path. For
    // example, 10 gives the third type, guild.Guild, and path 1, which walks a read message.
    lua_pushinteger(L, data[0]);
    // The explicit length keeps zero bytes in the payload, and the last path needs them: it splits
    // format from data at the first one. A one-byte input gives an empty string.
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
    // Decoding errors the harness expects are caught by its own pcall. An error that still gets
    // here becomes an abort, so that the fuzzer records the input as a failure.
    if (lua_pcall(L, 3, 0, 0) != 0) {
        std::fprintf(stderr, "harness error: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    return 0;
}
