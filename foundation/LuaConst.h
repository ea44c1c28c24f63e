#pragma once

#include <string>

// Path settings of the script host, cached on the main thread before the script state exists.
class LuaConst {
public:
    // Caches the engine's data and persistent data paths once.
    static void Init();

    static std::string luaDir();
    // The precompiled-script fallback pattern.
    static std::string luaBrDirRule();
    static std::string luaResDir();

    static inline bool isInited = false;
    static inline const std::string osDir = "Android";
    static inline bool openLuaSocket = false;
    static inline bool openZbsDebugger = false;
    static std::string zbsDir() { return luaResDir() + "/mobdebug/"; }

    static void ResetForTests() { isInited = false; }

private:
    static inline std::string dataPath;
    static inline std::string persistentDataPath;
};
