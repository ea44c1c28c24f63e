#pragma once

#include <lua.hpp>

namespace Engine {

// Script functions of the env: `_env_new`, `_env_register`, `_env_type`, `_env_enum_id`, `_last_error` and
// `_decode`.
class ProtobufEnvWrap {
public:
    static const luaL_Reg functions[];
};

} // namespace Engine
