#pragma once

#include <lua.hpp>

// Opens the protocol-buffer module "protobuf.c": registers its function table as package.loaded["protobuf.c"]
// and as the global protobuf.c, and returns it.
extern "C" int luaopen_protobuf_c(lua_State* L);
