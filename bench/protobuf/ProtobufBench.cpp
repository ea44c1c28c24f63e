// One ~1 KB message with nested and repeated fields, encoded and decoded 100,000 times: through the
// protocol-buffer module and its companion in a Lua state, and through libprotobuf's generated C++ code,
// both on its own and doing the script's work (message from a Lua table, Lua tables from a message)
// through its reflection.
#include "bench_message.pb.h"
#include "engine/script/protobuf/ProtobufModule.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every registration below passes this count to the library, so each benchmark does the same
// number of runs instead of a count the library picks from its timing.
constexpr int iterations = 100000;

// The message, built the same way on both sides.
const char* const messageScript = R"lua(
local protobuf = require "protobuf"
protobuf.register_file(...)
local player = {
  uid = -1234567890123, nick = "Wanderer of the Salt Marsh", level = 57, online = true,
  gold = 9007199254740, guild = "Keepers of the Tide", position = { x = 12.5, y = -3.25, z = 1024 },
  items = {}, titles = {}, history = {},
}
for i = 1, 18 do
  player.items[i] = { id = 1000 + i, name = "item number " .. i, kind = ({ "WEAPON", "ARMOR", "POTION" })[i % 3 + 1],
    count = i * 3, stats = { i, i * 2, -i, 300 + i }, durability = i / 7 }
end
for i = 1, 8 do
  player.titles[i] = "title of rank " .. i
end
for i = 1, 40 do
  player.history[i] = (i % 2 == 0) and i * 37 or -i * 53
end
player_table = player
local bytes = protobuf.encode("bench.Player", player)
encode = function() return protobuf.encode("bench.Player", player) end
decode = function() return protobuf.extract(protobuf.decode("bench.Player", bytes)) end

-- The module's own share: the same message written and read by direct calls, without the companion.
local c = require "protobuf.c"
local env = c._env_new()
c._env_register(env, io.open((...), "rb"):read("*a"))
local items, titles, history = player.items, player.titles, player.history
direct_encode = function()
  local w = c._wmessage_new(env, "bench.Player")
  c._wmessage_int52(w, "uid", player.uid)
  c._wmessage_string(w, "nick", player.nick)
  c._wmessage_integer(w, "level", player.level)
  c._wmessage_integer(w, "online", 1)
  c._wmessage_uint52(w, "gold", player.gold)
  c._wmessage_string(w, "guild", player.guild)
  local p = c._wmessage_message(w, "position")
  c._wmessage_real(p, "x", player.position.x)
  c._wmessage_real(p, "y", player.position.y)
  c._wmessage_real(p, "z", player.position.z)
  for i = 1, #items do
    local item, s = items[i], c._wmessage_message(w, "items")
    c._wmessage_uint52(s, "id", item.id)
    c._wmessage_string(s, "name", item.name)
    c._wmessage_string(s, "kind", item.kind)
    c._wmessage_integer(s, "count", item.count)
    local stats = item.stats
    for j = 1, #stats do
      c._wmessage_integer(s, "stats", stats[j])
    end
    c._wmessage_real(s, "durability", item.durability)
  end
  for i = 1, #titles do
    c._wmessage_string(w, "titles", titles[i])
  end
  for i = 1, #history do
    c._wmessage_integer(w, "history", history[i])
  end
  local out = c._wmessage_buffer_string(w)
  c._wmessage_delete(w)
  return out
end
local function nested(typename, b)
  local t = {}
  c._decode(env, nested, t, typename, b)
  return t
end
direct_decode = function()
  return nested("bench.Player", bytes)
end
assert(#direct_encode() == #bytes) -- the same records, in another order
return bytes
)lua";

// Builds in C++ the same message as the script's `player` table. A value changed here has to
// change in `messageScript` too, or the C++ and Lua benchmarks no longer encode the same message.
void Fill(bench::Player& player) {
    const char* kinds[] = {"WEAPON", "ARMOR", "POTION"};
    player.set_uid(-1234567890123);
    player.set_nick("Wanderer of the Salt Marsh");
    player.set_level(57);
    player.set_online(true);
    player.set_gold(9007199254740);
    player.set_guild("Keepers of the Tide");
    // The first `mutable_position` call creates the nested message and the next two return that
    // same one, so the three setters fill one position.
    player.mutable_position()->set_x(12.5f);
    player.mutable_position()->set_y(-3.25f);
    player.mutable_position()->set_z(1024);
    for (int i = 1; i <= 18; ++i) {
        bench::Item* item = player.add_items();
        item->set_id(1000 + i);
        item->set_name("item number " + std::to_string(i));
        bench::Kind kind = bench::NONE;
        // The script indexes its list with `i % 3 + 1` because Lua counts from 1; here `i % 3`
        // picks the same name. Item 1 is "ARMOR", item 2 "POTION" and item 3 "WEAPON" on both
        // sides.
        bench::Kind_Parse(kinds[i % 3], &kind);
        item->set_kind(kind);
        item->set_count(i * 3);
        // Item 2, for instance, gets the stats 2, 4, -2 and 302; the negative one is in every
        // item, as in the script.
        for (int stat : {i, i * 2, -i, 300 + i})
            item->add_stats(stat);
        // The divisor is 7.0 because Lua's `/` keeps the fraction; an integer division would give
        // 0 for items 1 to 6.
        item->set_durability(i / 7.0);
    }
    for (int i = 1; i <= 8; ++i)
        player.add_titles("title of rank " + std::to_string(i));
    // Entries alternate in sign: -53, 74, -159, 148 and so on up to 1480 for entry 40.
    for (int i = 1; i <= 40; ++i)
        player.add_history(i % 2 == 0 ? i * 37 : -i * 53);
}

// Owns the Lua state and a C++ copy of the message the script encoded. The script runs once, in
// the constructor, and leaves the global functions that `Call` runs and the `player_table` that
// the reflection benchmark reads.
struct LuaSide {
    std::unique_ptr<lua_State, decltype(&lua_close)> state{luaL_newstate(), &lua_close};
    std::string bytes;

    // Order matters: the C module and the search path have to be in place before the script runs,
    // since its first statement requires the companion.
    LuaSide() {
        lua_State* L = state.get();
        luaL_openlibs(L);
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        // An entry in `package.preload` is found before any search on disk, so `require
        // "protobuf.c"` opens the module linked into this program.
        lua_pushcfunction(L, luaopen_protobuf_c);
        lua_setfield(L, -2, "protobuf.c");
        // Drops only `preload`; `package` stays on top for setting its `path` next.
        lua_pop(L, 1);
        // Lua puts the module name in place of the question mark, so `require "protobuf"` looks
        // for protobuf.lua in that directory.
        lua_pushstring(L, BENCH_LUA_DIR "/?.lua");
        lua_setfield(L, -2, "path");
        lua_pop(L, 1);
        luaL_loadstring(L, messageScript);
        // The chunk's one argument, seen in the script as `...`: the descriptor file that it
        // registers with the companion and reads again for the direct calls.
        lua_pushstring(L, BENCH_DESCRIPTOR_SET);
        // A failure in the script, its closing size assert included, prints the message and stops
        // the program, so no benchmark runs on a half-built state.
        if (lua_pcall(L, 1, 1, 0) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        size_t size = 0;
        const char* data = lua_tolstring(L, -1, &size);
        // Copied with its length because encoded bytes may contain zeros, and before the pop
        // because Lua vouches for the pointer only while the string is still held.
        bytes.assign(data, size);
        lua_pop(L, 1);
    }

    // Runs a global function without arguments and drops its one result, so the stack is as high
    // after the call as before, however many iterations run. The global lookup and the call are
    // part of the measured time. The call is unprotected: a Lua error here ends the program.
    void Call(const char* function) {
        lua_State* L = state.get();
        lua_getglobal(L, function);
        lua_call(L, 0, 1);
        lua_pop(L, 1);
    }
};

// Built on the first call and shared by every benchmark that asks for it. The callers fetch it
// before their timing loop, so running the script is not measured.
LuaSide& Lua() {
    static LuaSide side;
    return side;
}

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One value of the Lua table at `index` into `field` of `message`, set or added.
void SetValue(lua_State* L, int index, Message& message, const Reflection& r, const FieldDescriptor& field);

// Fills `message` from the Lua table at `index`, key by key, as the companion's encode walks it.
void FillFromTable(lua_State* L, int index, Message& message) {
    // `index` has to be absolute: the loop pushes keys and values, and a negative index would then
    // point at something else.
    const google::protobuf::Descriptor& type = *message.GetDescriptor();
    const Reflection& r = *message.GetReflection();
    // A nil key starts the walk; each `lua_next` takes the previous key off the stack and pushes
    // the next key with its value.
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        const FieldDescriptor* field = type.FindFieldByName(lua_tostring(L, -2));
        // A key the message type does not know stops the program, so a misspelled field cannot
        // silently make the message smaller and the run faster.
        if (field == nullptr) {
            std::abort();
        }
        // Taken as an absolute index because the list elements are pushed above it.
        int value = lua_gettop(L);
        if (field->is_repeated()) {
            for (int i = 1, n = static_cast<int>(lua_objlen(L, value)); i <= n; ++i) {
                lua_rawgeti(L, value, i);
                SetValue(L, lua_gettop(L), message, r, *field);
                lua_pop(L, 1);
            }
        } else {
            SetValue(L, value, message, r, *field);
        }
        // Pops the value but keeps the key, which `lua_next` needs to find the following one.
        lua_pop(L, 1);
    }
}

void SetValue(lua_State* L, int index, Message& message, const Reflection& r, const FieldDescriptor& field) {
    // Reflection has separate calls for repeated and single fields and treats the wrong kind as a
    // fatal error, so each case below picks between them by this flag.
    const bool add = field.is_repeated();
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: {
        auto v = static_cast<int32_t>(lua_tointeger(L, index));
        add ? r.AddInt32(&message, &field, v) : r.SetInt32(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_UINT32: {
        auto v = static_cast<uint32_t>(lua_tonumber(L, index));
        add ? r.AddUInt32(&message, &field, v) : r.SetUInt32(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_INT64: {
        // Goes through a double, exact for whole numbers up to 2^53 = 9007199254740992. The
        // script's largest number, 9007199254740, is well below that.
        auto v = static_cast<int64_t>(lua_tonumber(L, index));
        add ? r.AddInt64(&message, &field, v) : r.SetInt64(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_UINT64: {
        auto v = static_cast<uint64_t>(lua_tonumber(L, index));
        add ? r.AddUInt64(&message, &field, v) : r.SetUInt64(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_DOUBLE: {
        double v = lua_tonumber(L, index);
        add ? r.AddDouble(&message, &field, v) : r.SetDouble(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_FLOAT: {
        auto v = static_cast<float>(lua_tonumber(L, index));
        add ? r.AddFloat(&message, &field, v) : r.SetFloat(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_BOOL: {
        // Lua counts only nil and false as false, so a number 0 in the table would set the field
        // to true; the script gives a real boolean.
        bool v = lua_toboolean(L, index) != 0;
        add ? r.AddBool(&message, &field, v) : r.SetBool(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_ENUM: {
        // The table holds enum values by name, such as "ARMOR", so each one costs a lookup; an
        // unknown name stops the program.
        const auto* v = field.enum_type()->FindValueByName(lua_tostring(L, index));
        if (v == nullptr) {
            std::abort();
        }
        add ? r.AddEnum(&message, &field, v) : r.SetEnum(&message, &field, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_STRING: {
        size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        std::string v(text, size);
        add ? r.AddString(&message, &field, std::move(v)) : r.SetString(&message, &field, std::move(v));
        break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        // Recurses straight into the message's own storage, without a copy: each entry of `items`
        // becomes a new element, while `position` is created once and filled in place.
        FillFromTable(L, index, add ? *r.AddMessage(&message, &field) : *r.MutableMessage(&message, &field));
        break;
    }
}

// One value of `field` (element `i` when repeated) as the module's decode gives it.
void PushValue(lua_State* L, const Message& message, const Reflection& r, const FieldDescriptor& field,
               int i);

// A Lua table of the fields `message` holds, as the companion's decode followed by extract gives it.
void PushTable(lua_State* L, const Message& message) {
    // Leaves exactly one new table on the stack. Each nesting level holds up to three slots:
    // table, key and list. A stat inside an item is therefore the seventh slot, within the 20 Lua
    // grants without `lua_checkstack`; a much deeper message would need that call.
    const Reflection& r = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    // Lists only fields that are present, and repeated ones only when not empty, so an absent
    // field becomes a missing key rather than a default value.
    r.ListFields(message, &fields);
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const FieldDescriptor* field : fields) {
        lua_pushlstring(L, field->name().data(), field->name().size());
        if (field->is_repeated()) {
            int n = r.FieldSize(message, field);
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i) {
                PushValue(L, message, r, *field, i);
                // Reflection counts elements from 0 and Lua from 1, so element 0 lands at index 1.
                // The list sits just below the value, at -2.
                lua_rawseti(L, -2, i + 1);
            }
        } else {
            // The index -1 tells `PushValue` that the field is single.
            PushValue(L, message, r, *field, -1);
        }
        // Takes the key and the finished value off the stack and stores them in the table, which
        // lies below both at -3.
        lua_rawset(L, -3);
    }
}

void PushValue(lua_State* L, const Message& message, const Reflection& r, const FieldDescriptor& field,
               int i) {
    // A negative `i` selects the getter for a single field. Whichever case runs, exactly one value
    // is pushed, as `PushTable` relies on for its stack positions.
    const bool one = i < 0;
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        lua_pushnumber(L, one ? r.GetInt32(message, &field) : r.GetRepeatedInt32(message, &field, i));
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        lua_pushnumber(L, one ? r.GetUInt32(message, &field) : r.GetRepeatedUInt32(message, &field, i));
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        // Lua receives a double, so a 64-bit value beyond 2^53 would be rounded; the message's own
        // values are smaller.
        lua_pushnumber(L, static_cast<double>(one ? r.GetInt64(message, &field)
                                                  : r.GetRepeatedInt64(message, &field, i)));
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        lua_pushnumber(L, static_cast<double>(one ? r.GetUInt64(message, &field)
                                                  : r.GetRepeatedUInt64(message, &field, i)));
        break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
        lua_pushnumber(L, one ? r.GetDouble(message, &field) : r.GetRepeatedDouble(message, &field, i));
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        lua_pushnumber(L, one ? r.GetFloat(message, &field) : r.GetRepeatedFloat(message, &field, i));
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        lua_pushboolean(L, one ? r.GetBool(message, &field) : r.GetRepeatedBool(message, &field, i));
        break;
    case FieldDescriptor::CPPTYPE_ENUM: {
        const std::string& name =
            (one ? r.GetEnum(message, &field) : r.GetRepeatedEnum(message, &field, i))->name();
        lua_pushlstring(L, name.data(), name.size());
        break;
    }
    case FieldDescriptor::CPPTYPE_STRING: {
        // Reflection may return a reference to the message's own string or put the text in
        // `scratch`, so `scratch` has to live until Lua has copied the text.
        std::string scratch;
        const std::string& text = one ? r.GetStringReference(message, &field, &scratch)
                                      : r.GetRepeatedStringReference(message, &field, i, &scratch);
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        PushTable(L, one ? r.GetMessage(message, &field) : r.GetRepeatedMessage(message, &field, i));
        break;
    }
}

// The Lua table already exists, so this times the walk over it and the encoding, the same work as
// `BM_LibprotobufFromTableAndEncode`.
void BM_ModuleEncode(benchmark::State& state) {
    LuaSide& lua = Lua();
    for (auto _ : state)
        lua.Call("encode");
    state.counters["bytes"] = static_cast<double>(lua.bytes.size());
}

void BM_ModuleDecode(benchmark::State& state) {
    LuaSide& lua = Lua();
    for (auto _ : state)
        lua.Call("decode");
    state.counters["bytes"] = static_cast<double>(lua.bytes.size());
}

// Set against `BM_ModuleEncode`, this shows how much of the time the companion adds to the
// module's calls.
void BM_ModuleDirectEncode(benchmark::State& state) {
    LuaSide& lua = Lua();
    for (auto _ : state)
        lua.Call("direct_encode");
}

void BM_ModuleDirectDecode(benchmark::State& state) {
    LuaSide& lua = Lua();
    for (auto _ : state)
        lua.Call("direct_decode");
}

void BM_LibprotobufEncode(benchmark::State& state) {
    bench::Player player;
    // Filled once outside the loop, so only serialization is timed.
    Fill(player);
    std::string out;
    for (auto _ : state) {
        out.clear();
        player.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_LibprotobufDecode(benchmark::State& state) {
    const std::string& bytes = Lua().bytes;
    // Reused by all iterations: parsing clears it first but can keep the memory of its nested
    // messages, so later runs allocate less than the first.
    bench::Player player;
    for (auto _ : state) {
        player.ParseFromString(bytes);
        benchmark::DoNotOptimize(player.items_size());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The same work as the script side does: building the message from its values, then serializing.
void BM_LibprotobufBuildAndEncode(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        // Constructed inside the loop, so its allocations and its destruction are timed along with
        // the filling.
        bench::Player player;
        Fill(player);
        out.clear();
        player.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The script's encode done through libprotobuf: the message filled from the same Lua table through
// reflection, then serialized.
void BM_LibprotobufFromTableAndEncode(benchmark::State& state) {
    lua_State* L = Lua().state.get();
    lua_getglobal(L, "player_table");
    // The table keeps this absolute index through the whole loop because `FillFromTable` leaves
    // the stack as it found it.
    const int table = lua_gettop(L);
    std::string out;
    for (auto _ : state) {
        bench::Player player;
        FillFromTable(L, table, player);
        out.clear();
        player.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
    lua_pop(L, 1);
    bench::Player expected;
    // Checks the last message after timing. The script's bytes may hold the same fields in another
    // order, so they are parsed and serialized again by the same library before the comparison.
    if (!expected.ParseFromString(Lua().bytes) || expected.SerializeAsString() != out) {
        state.SkipWithError("the filled message differs from the script's");
    }
}

// The script's decode done through libprotobuf: parse, then the same Lua tables built through reflection.
void BM_LibprotobufDecodeToTable(benchmark::State& state) {
    lua_State* L = Lua().state.get();
    const std::string& bytes = Lua().bytes;
    bench::Player player;
    for (auto _ : state) {
        player.ParseFromString(bytes);
        PushTable(L, player);
        // Dropping the table each time keeps the stack level and leaves the table to Lua's
        // collector, whose work falls inside the timing as it does for the script's decode.
        lua_pop(L, 1);
    }
}

// The encoding benchmarks are registered first and the decoding ones after them, so that results
// to be compared stand together in the report.
BENCHMARK(BM_ModuleEncode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleDirectEncode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibprotobufEncode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibprotobufBuildAndEncode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibprotobufFromTableAndEncode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleDecode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleDirectDecode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibprotobufDecode)->Iterations(iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibprotobufDecodeToTable)->Iterations(iterations)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
