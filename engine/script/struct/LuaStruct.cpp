/*
 * Converts Lua values to binary strings and back under a format string, and measures formats of
 * fixed size. Pack, Unpack and Size run the same loop: Next parses one element and updates the
 * byte order and alignment in the Reader, Padding gives the gap needed at the current position,
 * and the loop handles the element and advances. Settings last until the format changes them, and
 * each call starts little-endian and unaligned. Integers pass through a 64-bit pattern whatever
 * their width in the data.
 */
#include "engine/script/struct/LuaStruct.h"

#include "engine/script/NumberCast.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

constexpr size_t nativeAlignment = 8; // the larger of sizeof(int) and a double's alignment
// Also the size of the stack buffer in AddInteger, and spelled out in the error text of
// IntegerSize.
constexpr size_t integerLimit = 32;

// Parsing differs only for Size, which tolerates unknown letters and digits.
enum class Mode { Pack, Unpack, Size };

enum class Kind {
    Control, // byte order, alignment, space: no bytes
    Padding, // x
    Signed,
    Unsigned,
    Float,
    Double,
    Chars,  // cn, or c0 when size is 0
    String, // s
    Ignored // an unknown letter or digit in size
};

// For c0 and s the size stays 0 here, and the real length is found while packing or unpacking.
struct Element {
    Kind kind = Kind::Control;
    char option = 0;
    size_t size = 0;
};

// The settings that a format changes as it is read.
struct Reader {
    // Points into the Lua string at argument 1, which stays on the stack for the whole call.
    const char* format;
    bool little = true;
    // A power of two, since Padding uses it as a mask; 1 means no padding.
    size_t maxAlign = 1;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The digits right after an option, saturating instead of overflowing.
size_t ReadCount(Reader& reader, size_t fallback) {
    // The fallback stands for missing digits only: "i" takes it, while "i0" gives 0.
    if (!IsDigit(*reader.format))
        return fallback;
    size_t value = 0;
    for (; IsDigit(*reader.format); ++reader.format) {
        auto digit = static_cast<size_t>(*reader.format - '0');
        // Once saturated, the value stays at SIZE_MAX for the remaining digits, so a huge count
        // fails later limit checks instead of wrapping to a small one.
        value = value > (SIZE_MAX - digit) / 10 ? SIZE_MAX : value * 10 + digit;
    }
    return value;
}

// The count is turned into text first because Lua's own formatter has no %zu; the format must
// therefore hold one %s.
[[noreturn]] void RaiseWithCount(lua_State* L, const char* format, size_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "%zu", count);
    luaL_error(L, format, text);
    __builtin_unreachable();
}

[[noreturn]] void RaiseInvalid(lua_State* L, char option) {
    luaL_argerror(L, 1, lua_pushfstring(L, "invalid format option '%c'", option));
    __builtin_unreachable();
}

size_t IntegerSize(lua_State* L, Reader& reader, size_t fallback) {
    size_t size = ReadCount(reader, fallback);
    if (size > integerLimit)
        RaiseWithCount(L, "integral size %s is larger than limit of 32", size);
    return size;
}

// Reads the next element; false at the end of the format.
bool Next(lua_State* L, Reader& reader, Mode mode, Element& element) {
    const char option = *reader.format;
    // The pointer stays on the terminator, so a further call would return false again.
    if (option == '\0')
        return false;
    ++reader.format;
    element = {Kind::Control, option, 0};
    switch (option) {
    case ' ':
        break;
    case '<':
        reader.little = true;
        break;
    case '>':
        reader.little = false;
        break;
    // A bare '!' means 8. The mask test refuses 0 and, for example, 6, because 6 & 5 is 4.
    case '!': {
        size_t align = ReadCount(reader, nativeAlignment);
        if (align == 0 || (align & (align - 1)) != 0)
            RaiseWithCount(L, "alignment %s is not a power of 2", align);
        reader.maxAlign = align;
        break;
    }
    case 'x':
        element = {Kind::Padding, option, 1};
        break;
    case 'b':
    case 'B':
        element = {option == 'b' ? Kind::Signed : Kind::Unsigned, option, 1};
        break;
    case 'h':
    case 'H':
        element = {option == 'h' ? Kind::Signed : Kind::Unsigned, option, sizeof(short)};
        break;
    case 'l':
    case 'L':
        // The width of long depends on the platform, 4 bytes on 64-bit Windows and 8 on 64-bit
        // Linux, so such formats are not portable. The same caution applies to T.
        element = {option == 'l' ? Kind::Signed : Kind::Unsigned, option, sizeof(long)};
        break;
    case 'T':
        element = {Kind::Unsigned, option, sizeof(size_t)};
        break;
    case 'i':
    case 'I':
        element = {option == 'i' ? Kind::Signed : Kind::Unsigned, option,
                   IntegerSize(L, reader, sizeof(int))};
        break;
    case 'f':
        element = {Kind::Float, option, sizeof(float)};
        break;
    case 'd':
        element = {Kind::Double, option, sizeof(double)};
        break;
    case 'c':
        element = {Kind::Chars, option, ReadCount(reader, 1)};
        break;
    case 's':
        element = {Kind::String, option, 0};
        break;
    default:
        // In Size mode "b2" measures 1, because the stray digit adds nothing; packing with it
        // raises an error.
        if (mode == Mode::Size && IsAlnum(option)) {
            element = {Kind::Ignored, option, 0};
            break;
        }
        RaiseInvalid(L, option);
    }
    return true;
}

// Padding before an element at `pos`, computed literally even for sizes that are not powers of two.
size_t Padding(const Reader& reader, const Element& element, size_t pos) {
    switch (element.kind) {
    case Kind::Padding:
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Float:
    case Kind::Double:
        break;
    default:
        return 0;
    }
    // For "i0" the alignment would be 0 and the mask all ones, which would turn the result into 0
    // - pos.
    if (element.size == 0)
        return 0;
    size_t align = std::min(element.size, reader.maxAlign);
    // With a 4-byte integer under "!4", pos 5 gives (4 - 1) & 3 = 3 and pos 8 gives 0. For "i3"
    // the alignment is 3 and the mask 2, so pos 1 gets 2 bytes and pos 2 gets none.
    return (align - (pos & (align - 1))) & (align - 1);
}

// Writes the low `size` bytes of `bits` in the reader's byte order; bytes beyond the eighth are zero.
void AddInteger(luaL_Buffer& buffer, const Reader& reader, uint64_t bits, size_t size) {
    char bytes[integerLimit] = {};
    // Higher bits are dropped without an error: 300 is 0x12C, so one byte stores 0x2C, or 44. In
    // big-endian order the value 1 in four bytes is 00 00 00 01.
    for (size_t i = 0; i < size && i < 8; ++i)
        bytes[reader.little ? i : size - 1 - i] = static_cast<char>(bits >> (8 * i));
    luaL_addlstring(&buffer, bytes, size);
}

// Takes the host's bytes as little-endian and reverses them for the other order. The size must not
// exceed 8.
void AddBytes(luaL_Buffer& buffer, const Reader& reader, const void* value, size_t size) {
    char bytes[8];
    std::memcpy(bytes, value, size);
    if (!reader.little)
        std::reverse(bytes, bytes + size);
    luaL_addlstring(&buffer, bytes, size);
}

// Of a field wider than eight bytes only the low eight count: the first eight in little-endian
// order, the last eight in big-endian.
uint64_t ReadInteger(const Reader& reader, const char* data, size_t size, bool isSigned) {
    uint64_t bits = 0;
    const size_t used = std::min<size_t>(size, 8);
    for (size_t i = 0; i < used; ++i) {
        auto byte = static_cast<uint8_t>(data[reader.little ? i : size - 1 - i]);
        bits |= static_cast<uint64_t>(byte) << (8 * i);
    }
    // Sign extension by flipping and subtracting the sign bit: the byte 0xFE becomes 0x7E, and
    // 0x7E - 0x80 is -2. Eight bytes already fill the result, and size 0 would make the shift
    // count wrap.
    if (isSigned && size > 0 && size < 8) {
        const uint64_t sign = uint64_t{1} << (8 * size - 1);
        bits = (bits ^ sign) - sign;
    }
    return bits;
}

template <class T> T ReadBytes(const Reader& reader, const char* data) {
    char bytes[sizeof(T)];
    // Copied rather than cast, since an element may start at an address unaligned for T.
    std::memcpy(bytes, data, sizeof bytes);
    if (!reader.little)
        std::reverse(bytes, bytes + sizeof bytes);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// Alignment counts from the start of the result: "!4bi4" with 1 and 2 writes one byte, three zeros
// and four bytes, 8 in all. Arguments are read by absolute index, so what the buffer pushes on the
// stack does not disturb them.
int LuaStruct::Pack(lua_State* L) {
    Reader reader{luaL_checkstring(L, 1)};
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    int arg = 2;
    size_t pos = 0;
    Element element;
    while (Next(L, reader, Mode::Pack, element)) {
        const size_t padding = Padding(reader, element, pos);
        for (size_t i = 0; i < padding; ++i)
            luaL_addchar(&buffer, '\0');
        pos += padding;
        size_t size = element.size;
        switch (element.kind) {
        case Kind::Padding:
            luaL_addchar(&buffer, '\0');
            break;
        case Kind::Signed:
        case Kind::Unsigned: {
            lua_Number value = luaL_checknumber(L, arg++);
            // The sign of the value, not the option letter, picks the conversion. Negative values
            // become two's complement, and the unsigned path keeps values from 2^63 up that a
            // signed one could not hold.
            uint64_t bits =
                value < 0 ? static_cast<uint64_t>(NumberCast::ToInt64(value)) : NumberCast::ToUint64(value);
            AddInteger(buffer, reader, bits, size);
            break;
        }
        case Kind::Float: {
            float value = NumberCast::ToFloat(luaL_checknumber(L, arg++));
            AddBytes(buffer, reader, &value, sizeof value);
            break;
        }
        case Kind::Double: {
            double value = luaL_checknumber(L, arg++);
            AddBytes(buffer, reader, &value, sizeof value);
            break;
        }
        case Kind::Chars: {
            size_t length = 0;
            const char* text = luaL_checklstring(L, arg, &length);
            // c0 writes the whole string. With a count a longer string is cut, so "abc" under c2
            // gives "ab".
            if (size == 0)
                size = length;
            // The error names the argument after the string.
            luaL_argcheck(L, length >= size, arg + 1, "string too short");
            luaL_addlstring(&buffer, text, size);
            ++arg;
            break;
        }
        case Kind::String: {
            size_t length = 0;
            const char* text = luaL_checklstring(L, arg++, &length);
            luaL_addlstring(&buffer, text, length);
            luaL_addchar(&buffer, '\0');
            // Counts the terminator too, keeping pos in step with the bytes written for later
            // padding.
            size = length + 1;
            break;
        }
        default:
            break;
        }
        pos += size;
    }
    luaL_pushresult(&buffer);
    return 1;
}

// Returns the values followed by the one-based position after the last element read, which can
// serve as the offset of the next call. Alignment counts from the start of the data, not from that
// offset.
int LuaStruct::Unpack(lua_State* L) {
    Reader reader{luaL_checkstring(L, 1)};
    size_t length = 0;
    const char* data = luaL_checklstring(L, 2, &length);
    lua_Integer start = luaL_optinteger(L, 3, 1);
    luaL_argcheck(L, start >= 1, 3, "offset must be 1 or greater");
    auto pos = static_cast<size_t>(start - 1);
    int results = 0;
    Element element;
    while (Next(L, reader, Mode::Unpack, element)) {
        pos += Padding(reader, element, pos);
        size_t size = element.size;
        if (element.kind == Kind::String || (element.kind == Kind::Chars && size == 0))
            size = 0;
        // Comparing size first keeps length - size from wrapping, and the subtraction avoids an
        // overflowing pos + size. Even zero-sized elements prove here that pos is within the data.
        luaL_argcheck(L, size <= length && pos <= length - size, 2, "data string too short");
        // One slot for this element's result and one for the final position.
        luaL_checkstack(L, 2, "too many results");
        switch (element.kind) {
        case Kind::Signed:
        case Kind::Unsigned: {
            const bool isSigned = element.kind == Kind::Signed;
            uint64_t bits = ReadInteger(reader, data + pos, size, isSigned);
            // Lua numbers are doubles here, so 64-bit values beyond 2^53 may be rounded.
            lua_pushnumber(L, isSigned ? static_cast<lua_Number>(static_cast<int64_t>(bits))
                                       : static_cast<lua_Number>(bits));
            ++results;
            break;
        }
        case Kind::Float:
            lua_pushnumber(L, ReadBytes<float>(reader, data + pos));
            ++results;
            break;
        case Kind::Double:
            lua_pushnumber(L, ReadBytes<double>(reader, data + pos));
            ++results;
            break;
        case Kind::Chars:
            // For example "bc0" on a byte 3 followed by "abc" returns "abc" and 5; the count
            // itself is not among the results. A negative or NaN count fails the check below.
            if (size == 0) {
                // c0 takes its length from the previous result, which it replaces.
                if (results == 0 || !lua_isnumber(L, -1))
                    return luaL_error(L, "format `c0' needs a previous size");
                lua_Number count = lua_tonumber(L, -1);
                lua_pop(L, 1);
                --results;
                size = static_cast<size_t>(NumberCast::ToUint64(count));
                luaL_argcheck(L, count >= 0 && size <= length && pos <= length - size, 2,
                              "data string too short");
            }
            lua_pushlstring(L, data + pos, size);
            ++results;
            break;
        case Kind::String: {
            // The bounds check above guarantees pos <= length, so the search length cannot wrap.
            const void* end = std::memchr(data + pos, '\0', length - pos);
            if (!end)
                return luaL_error(L, "unfinished string in data");
            // Steps over the terminator, which the pushed string leaves out.
            size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos)) + 1;
            lua_pushlstring(L, data + pos, size - 1);
            ++results;
            break;
        }
        default:
            break;
        }
        pos += size;
    }
    lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
    return results + 1;
}

// No padding is added at the end: "!4bi4" measures 8 but "!4i4b" measures 5. Options whose length
// depends on the data raise an error.
int LuaStruct::Size(lua_State* L) {
    Reader reader{luaL_checkstring(L, 1)};
    size_t pos = 0;
    Element element;
    while (Next(L, reader, Mode::Size, element)) {
        if (element.kind == Kind::String)
            luaL_argerror(L, 1, "option 's' has no fixed size");
        if (element.kind == Kind::Chars && element.size == 0)
            luaL_argerror(L, 1, "option 'c0' has no fixed size");
        pos += Padding(reader, element, pos) + element.size;
    }
    lua_pushnumber(L, static_cast<lua_Number>(pos));
    return 1;
}

} // namespace Engine

extern "C" int luaopen_struct(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"pack", Engine::LuaStruct::Pack},
        {"unpack", Engine::LuaStruct::Unpack},
        {"size", Engine::LuaStruct::Size},
        {nullptr, nullptr},
    };
    // Leaves the module table on the stack, and that is the one result returned.
    luaL_register(L, "struct", functions);
    return 1;
}
