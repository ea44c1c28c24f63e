#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/script/LuaDelegate.h"

#include <lua.hpp>
#include <memory>
#include <span>

namespace Engine {

// A block of samples crosses to a script as a list (a table indexed from 1, like every list); what the
// script writes into it is copied back into the block when the function returns. Include this header
// wherever a sample reader crosses the boundary.
template <> struct LuaType<std::span<float>> { static void Push(lua_State* L, std::span<const float> data); };

template <> struct LuaDelegateCall<void(std::span<float>)> {
    std::shared_ptr<LuaDelegate> target;
    void operator()(std::span<float> data) const;
};

// Sample readers as script functions: made like every delegate; pushed as the script function (with its
// table bound first when it has one), or for a reader of C++ as a function taking the list to fill.
template <> struct LuaType<AudioClip::PCMReaderCallback> {
    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TFUNCTION || t == LUA_TNIL;
    }
    static AudioClip::PCMReaderCallback Check(lua_State* L, int i);
    static void Push(lua_State* L, const AudioClip::PCMReaderCallback& fn);
};

} // namespace Engine
