#pragma once

#include <lua.hpp>

namespace Engine {

// Script functions of writers: `_wmessage_new`, `_wmessage_delete`, the `_wmessage_*` value writers and the
// two buffer functions.
class ProtobufWriterWrap {
public:
    static const luaL_Reg functions[];
};

} // namespace Engine
