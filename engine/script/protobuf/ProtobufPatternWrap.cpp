/*
 * Packs Lua values into protobuf bytes and unpacks them again, following a compiled pattern and a
 * string of letters, one per field in declared order. A lowercase letter moves one value and an
 * uppercase one a Lua array of them. Pack checks the arguments with CheckValue first, then runs
 * ValueAt and Encode in field-number order; Unpack feeds records through Collect and turns what it
 * found into Lua values with PushValue. Value is the form shared by both directions. Patterns
 * belong to an env, and scripts hold only their address.
 */
#include "engine/script/protobuf/ProtobufPatternWrap.h"

#include "engine/core/AsciiCase.h"
#include "engine/script/NumberCast.h"
#include "engine/script/protobuf/ProtobufLua.h"

#include <string>
#include <vector>

namespace Engine {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::internal::WireFormatLite;
using Field = ProtobufSchema::Field;
using Kind = ProtobufSchema::Kind;

// The letters fix the Lua side: 'i' and 'p' carry 32 bits, 'b' a boolean, 'x' 64 bits as an 8-byte
// string, 'd', 'u' and 'r' a Lua number, 's' a string and 'm' a pointer with a length.
constexpr std::string_view knownLetters = "ibpxdursm";

bool Known(char letter) {
    return letter != '\0' && knownLetters.find(letter) != std::string_view::npos;
}
bool IsArray(char letter) {
    return AsciiCase::IsUpper(letter);
}
char Element(char letter) {
    return AsciiCase::Lower(letter);
}
// A letter string shorter than the pattern yields '\0', which is not a known letter, so Pack and
// Unpack raise instead of reading past the end.
char LetterAt(std::string_view letters, size_t position) {
    return position < letters.size() ? letters[position] : '\0';
}

// One value given to pack or found by unpack, before it meets its field.
struct Value {
    ProtobufWire::Scalar scalar;
    std::span<const uint8_t> bytes;
};

// index is where the bad value lies and arg the argument to blame. They differ for array elements,
// which sit on top of the stack while their table is the argument.
[[noreturn]] void RaiseExpected(lua_State* L, int arg, const char* expected, int index) {
    luaL_argerror(L, arg, lua_pushfstring(L, "%s expected, got %s", expected, luaL_typename(L, index)));
    __builtin_unreachable();
}

void CheckNumber(lua_State* L, int index, int arg) {
    if (!lua_isnumber(L, index))
        RaiseExpected(L, arg, "number", index);
}

void CheckString(lua_State* L, int index, int arg) {
    if (!lua_isstring(L, index))
        RaiseExpected(L, arg, "string", index);
}

// Raises for a value at `index` (argument `arg`) that the lowercase letter cannot take.
void CheckValue(lua_State* L, char letter, int index, int arg) {
    switch (letter) {
    case 'i':
    case 'd':
    case 'u':
    case 'r':
        CheckNumber(L, index, arg);
        break;
    case 's':
        CheckString(L, index, arg);
        break;
    case 'x': {
        CheckString(L, index, arg);
        size_t size = 0;
        lua_tolstring(L, index, &size);
        // Int64FromBytes reads 8 bytes without knowing the length, so shorter strings must stop
        // here. Of longer ones only the first 8 bytes count.
        if (size < 8)
            luaL_error(L, "Need an 8 length string for int64");
        break;
    }
    case 'm':
        // 'm' is a string or a table {pointer, length}. With both pushed, -2 is the pointer and -1
        // the length, so index has to be absolute. A null pointer passes only with length 0; {nil,
        // 3} raises.
        if (!lua_istable(L, index)) {
            CheckString(L, index, arg);
            break;
        }
        lua_rawgeti(L, index, 1);
        lua_rawgeti(L, index, 2);
        if (!lua_isnumber(L, -1))
            RaiseExpected(L, arg, "number", lua_gettop(L));
        if (lua_tointeger(L, -1) < 0 || (!lua_touserdata(L, -2) && lua_tointeger(L, -1) > 0))
            luaL_error(L, "Need a userdata");
        lua_pop(L, 2);
        break;
    default: // 'b' and 'p' take any value
        break;
    }
}

// The value at `index`, already checked; strings point into the Lua values, which stay on the stack.
Value ValueAt(lua_State* L, char letter, int index) {
    Value value;
    size_t size = 0;
    switch (letter) {
    case 'i': {
        // Only the low 32 bits count: -1 gives low = 0xFFFFFFFF, which becomes -1 again in both
        // the extended bits and real.
        auto low = static_cast<uint32_t>(lua_tointeger(L, index));
        value.scalar = {NumberCast::SignExtend32(low), static_cast<double>(static_cast<int32_t>(low))};
        break;
    }
    case 'b':
        value.scalar = {static_cast<uint64_t>(lua_toboolean(L, index)), 0};
        break;
    case 'p':
        if (lua_type(L, index) == LUA_TLIGHTUSERDATA)
            value.scalar.bits = ProtobufLua::Pointer32(L, index);
        break;
    case 'x':
        value.scalar.bits = ProtobufLua::Int64FromBytes(lua_tostring(L, index));
        break;
    case 'd':
    case 'u':
    case 'r': {
        double number = lua_tonumber(L, index);
        // Negative numbers take the signed conversion even for 'u', so -1 is sent as its two's
        // complement bits.
        bool unsignedValue = letter == 'u' && number >= 0;
        value.scalar.bits =
            unsignedValue ? NumberCast::ToUint64(number) : static_cast<uint64_t>(NumberCast::ToInt64(number));
        value.scalar.real = number;
        break;
    }
    case 's':
    case 'm':
        if (lua_istable(L, index)) {
            lua_rawgeti(L, index, 1);
            lua_rawgeti(L, index, 2);
            value.bytes = {static_cast<const uint8_t*>(lua_touserdata(L, -2)),
                           static_cast<size_t>(lua_tointeger(L, -1))};
            lua_pop(L, 2);
        } else {
            const char* text = lua_tolstring(L, index, &size);
            value.bytes = {reinterpret_cast<const uint8_t*>(text), size};
        }
        break;
    default:
        break;
    }
    return value;
}

bool IsDefault(const Field& field, char letter, const Value& value) {
    switch (letter) {
    case 'i':
    case 'b':
    case 'p':
        // These letters carry at most 32 bits, so the upper half is ignored: a sign-extended -1
        // equals a default stored as 0x00000000FFFFFFFF.
        return static_cast<uint32_t>(value.scalar.bits) == static_cast<uint32_t>(field.defaultBits);
    case 'd':
    case 'u':
    case 'x':
        return value.scalar.bits == field.defaultBits;
    case 'r':
        return value.scalar.real == field.defaultReal;
    case 's':
        // With 's', only a string field can count as default. Bytes and message fields are written
        // even when empty, as is everything given by 'm'.
        return field.type == FieldDescriptor::TYPE_STRING &&
               std::string_view(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size()) ==
                   field.defaultText;
    default:
        return false;
    }
}

void Encode(std::string& out, const Field& field, const Value& value, ProtobufWire::Mode mode) {
    if (field.kind == Kind::Bytes || field.kind == Kind::Message) {
        ProtobufWire::AppendDelimited(
            out, field.number, {reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size()});
        return;
    }
    ProtobufWire::AppendTag(out, field.number, ProtobufWire::ValueWireType(field));
    ProtobufWire::AppendValue(out, field, value.scalar, mode);
}

void EncodeArray(lua_State* L, std::string& out, const Field& field, char letter, int arg) {
    const auto count = static_cast<int>(lua_objlen(L, arg));
    // A packed field puts its elements into one length-delimited record, whose length is known
    // only once run is complete: three values make one record, against three tagged ones for an
    // unpacked field. An empty array writes nothing either way.
    std::string run;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, arg, i);
        Value value = ValueAt(L, letter, lua_gettop(L));
        if (field.packed)
            ProtobufWire::AppendValue(run, field, value.scalar, ProtobufWire::Mode::PatternElement);
        else
            Encode(out, field, value, ProtobufWire::Mode::PatternElement);
        // Popped only after encoding, since a number turned into a string for value.bytes is kept
        // alive by this stack slot alone.
        lua_pop(L, 1);
    }
    if (field.packed && count > 0)
        ProtobufWire::AppendDelimited(out, field.number, run);
}

void PushValue(lua_State* L, char letter, const Field& field, const Value* found) {
    const uint64_t bits = found ? ProtobufWire::Normalized(field, found->scalar.bits) : field.defaultBits;
    // The same bits read differently by letter: all ones give -1 for 'i' and 'd', but about 1.8e19
    // for 'u'. 'd' and 'u' pass through a double, exact for every integer only up to 2^53; 'x'
    // keeps all 64 bits.
    switch (letter) {
    case 'i':
        lua_pushnumber(L, static_cast<int32_t>(bits));
        break;
    case 'b':
        lua_pushboolean(L, static_cast<uint32_t>(bits) != 0);
        break;
    case 'p':
        ProtobufLua::PushPointer32(L, static_cast<uint32_t>(bits));
        break;
    case 'x':
        ProtobufLua::PushInt64(L, bits);
        break;
    case 'd':
        lua_pushnumber(L, static_cast<double>(static_cast<int64_t>(bits)));
        break;
    case 'u':
        lua_pushnumber(L, static_cast<double>(bits));
        break;
    case 'r':
        if (field.kind == Kind::Real)
            lua_pushnumber(L, found ? found->scalar.real : field.defaultReal);
        else
            lua_pushnumber(L, static_cast<double>(static_cast<int64_t>(bits)));
        break;
    case 's':
        if (found)
            lua_pushlstring(L, reinterpret_cast<const char*>(found->bytes.data()), found->bytes.size());
        else
            ProtobufLua::PushString(L, field.defaultText);
        break;
    case 'm':
        lua_createtable(L, 2, 0);
        // The pointer leads into the buffer given to Unpack, so the script must keep that buffer
        // alive while it uses the table.
        lua_pushlightuserdata(L, found ? const_cast<uint8_t*>(found->bytes.data()) : nullptr);
        lua_rawseti(L, -2, 1);
        lua_pushinteger(L, found ? static_cast<lua_Integer>(found->bytes.size()) : 0);
        lua_rawseti(L, -2, 2);
        break;
    default:
        lua_pushnil(L);
        break;
    }
}

int New(lua_State* L) {
    ProtobufEnv* env = nullptr;
    ProtobufLua::Check<ProtobufEnv>(L, 1, &env);
    std::string_view message = ProtobufLua::CheckString(L, 2);
    std::string_view format = ProtobufLua::CheckString(L, 3);
    ProtobufHandles& handles = *ProtobufLua::Handles(L);
    handles.Flush();
    const char* error = nullptr;
    ProtobufPattern* created = nullptr;
    {
        // compiled is destroyed before luaL_error can jump over its destructor, while error points
        // at a string literal and stays valid. AddRoot passes ownership of the pattern to the env.
        auto compiled = ProtobufPattern::Compile(env->Schema(), message, format);
        error = compiled.error;
        if (compiled.pattern)
            created = &handles.AddRoot(*env, std::move(compiled.pattern));
    }
    if (!created) {
        env->SetError(error);
        return luaL_error(L, "create patten %s (%s) failed", lua_tostring(L, 2), lua_tostring(L, 3));
    }
    lua_pushlightuserdata(L, created);
    return 1;
}

int Delete(lua_State* L) {
    // Once the state has begun closing there is no registry, and the call does nothing instead of
    // raising.
    if (ProtobufHandles* handles = ProtobufLua::Handles(L))
        handles->DeletePattern(lua_touserdata(L, 1));
    return 0;
}

// Adds up a fixed size per letter: "ixs" gives 4 + 8 + 16 = 28. Uppercase letters fall into the
// default and count 64.
int Size(lua_State* L) {
    lua_Integer total = 0;
    for (char letter : ProtobufLua::CheckString(L, 1)) {
        switch (letter) {
        case 'b':
        case 'i':
        case 'p':
            total += 4;
            break;
        case 'r':
        case 'x':
        case 'u':
        case 'd':
            total += 8;
            break;
        case 's':
        case 'm':
            total += 16;
            break;
        default:
            total += 64;
            break;
        }
    }
    lua_pushinteger(L, total);
    return 1;
}

int Pack(lua_State* L) {
    auto& pattern = ProtobufLua::Check<ProtobufPattern>(L, 1);
    std::string_view letters = ProtobufLua::CheckString(L, 2);
    const auto fields = pattern.Fields();
    // Every value is checked first, so that nothing raises once the output is being built.
    for (size_t position = 0; position < fields.size(); ++position) {
        const char letter = LetterAt(letters, position);
        // Values start at argument 4, so the field at position 2 is read from argument 6.
        const int arg = 4 + static_cast<int>(position);
        if (!IsArray(letter)) {
            if (!Known(letter))
                return luaL_error(L, "unknown format %c", letter);
            CheckValue(L, letter, arg, arg);
            continue;
        }
        // An uppercase letter with no known lowercase form is skipped here and below, but still
        // uses up its argument.
        if (!Known(Element(letter)))
            continue;
        if (!lua_istable(L, arg))
            return luaL_error(L, "need table for array type");
        const auto count = static_cast<int>(lua_objlen(L, arg));
        // Room for the element and for the pair CheckValue pushes for 'm'.
        luaL_checkstack(L, 4, nullptr);
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, arg, i);
            CheckValue(L, Element(letter), lua_gettop(L), arg);
            lua_pop(L, 1);
        }
    }
    std::string out;
    // Arguments follow the declared order and the output the field numbers, so position picks both
    // the letter and the argument.
    for (size_t position : pattern.NumberOrder()) {
        const Field& field = *fields[position];
        const char letter = LetterAt(letters, position);
        const int arg = 4 + static_cast<int>(position);
        if (IsArray(letter)) {
            if (Known(Element(letter)))
                EncodeArray(L, out, field, Element(letter), arg);
            continue;
        }
        Value value = ValueAt(L, letter, arg);
        // Unpack fills in the schema default for an absent field, so the value survives the
        // omission.
        if (!field.AlwaysWritten() && IsDefault(field, letter, value))
            continue;
        Encode(out, field, value, ProtobufWire::Mode::PatternSingular);
    }
    ProtobufLua::PushString(L, out);
    return 1;
}

// Where the values of one record go: lowercase letters keep the last, arrays append. False for a record
// of the wrong wire type or a bad packed run.
bool Collect(lua_State* L, const Field& field, char letter, const ProtobufWireReader::Record& record,
             int array, Value& last, bool& present) {
    // Array elements are converted and appended at once, while a lowercase letter keeps the raw
    // value, so that a later record of the same field replaces it.
    auto deliver = [&](const Value& value) {
        if (IsArray(letter)) {
            PushValue(L, Element(letter), field, &value);
            lua_rawseti(L, array, static_cast<int>(lua_objlen(L, array) + 1));
        } else {
            last = value;
            present = true;
        }
    };
    const bool delimited = record.wire == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    if (field.kind == Kind::Bytes || field.kind == Kind::Message) {
        if (!delimited)
            return false;
        deliver(Value{{}, record.bytes});
        return true;
    }
    if (record.wire == ProtobufWire::ValueWireType(field)) {
        deliver(Value{ProtobufWire::FromWire(field, record.value), {}});
        return true;
    }
    // A repeated field also accepts a packed run, whether or not its schema says packed; a
    // singular one does not.
    if (!field.repeated || !delimited)
        return false;
    return ProtobufWire::ForEachPacked(field, record.bytes, [&](ProtobufWire::Scalar scalar) {
        deliver(Value{scalar, {}});
    });
}

int Unpack(lua_State* L) {
    ProtobufEnv* env = nullptr;
    auto& pattern = ProtobufLua::Check<ProtobufPattern>(L, 1, &env);
    std::string_view letters = ProtobufLua::CheckString(L, 2);
    std::span<const uint8_t> buffer;
    if (!ProtobufLua::Buffer(L, 4, buffer))
        return luaL_error(L, "Need a userdata");
    const auto fields = pattern.Fields();
    for (size_t position = 0; position < fields.size(); ++position) {
        const char letter = LetterAt(letters, position);
        if (!IsArray(letter) && !Known(letter))
            return luaL_error(L, "unknown format %c", letter);
    }
    luaL_checkstack(L, static_cast<int>(fields.size()) + 8, "too many results");
    // Unlike a bad letter, a malformed buffer does not raise: it returns no results and leaves the
    // reason for LastError.
    if (!ProtobufWireReader::WellFormed(buffer)) {
        env->SetError("Pattern unpack open context error");
        return 0;
    }
    const int base = lua_gettop(L);
    // Reserves the result slots up front, so each field's slot is base + 1 + position: with base
    // 4, position 1 is slot 6. Arrays are filled in place, and the nils are replaced at the end.
    for (size_t position = 0; position < fields.size(); ++position) {
        if (IsArray(LetterAt(letters, position)))
            lua_newtable(L);
        else
            lua_pushnil(L);
    }
    bool failed = false;
    std::vector<Value> last(fields.size());
    std::vector<char> present(fields.size(), 0);
    {
        ProtobufWireReader in(buffer);
        ProtobufWireReader::Record record;
        while (!failed && in.Next(record)) {
            // A field listed twice in the pattern receives the value at each of its positions.
            for (size_t position : pattern.Positions(record.number)) {
                const char letter = LetterAt(letters, position);
                if (IsArray(letter) && !Known(Element(letter)))
                    continue;
                bool found = false;
                const int array = base + 1 + static_cast<int>(position);
                if (!Collect(L, *fields[position], letter, record, array, last[position], found)) {
                    failed = true;
                    break;
                }
                // A packed run that delivers no element leaves found false and must not hide a
                // value from an earlier record.
                present[position] = present[position] || found;
            }
        }
    }
    if (failed) {
        // Drops the partly filled slots, so a bad record yields no results rather than some.
        lua_settop(L, base);
        env->SetError("Pattern unpack field error");
        return 0;
    }
    for (size_t position = 0; position < fields.size(); ++position) {
        const char letter = LetterAt(letters, position);
        if (IsArray(letter))
            continue;
        // A null pointer makes PushValue use the schema default, so an absent field still gives a
        // result.
        PushValue(L, letter, *fields[position], present[position] ? &last[position] : nullptr);
        lua_replace(L, base + 1 + static_cast<int>(position));
    }
    return static_cast<int>(fields.size());
}

} // namespace

const luaL_Reg ProtobufPatternWrap::functions[] = {
    {"_pattern_new", New},   {"_pattern_delete", Delete}, {"_pattern_size", Size},
    {"_pattern_pack", Pack}, {"_pattern_unpack", Unpack}, {nullptr, nullptr},
};

} // namespace Engine
