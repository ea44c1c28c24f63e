#pragma once

#include "engine/core/Ref.h"

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Shader;
} // namespace Engine

namespace Quern {

// Small scene helpers shared by the framework.
class QTool {
public:
    // Detaches every child at once and destroys it at the end of the frame.
    static void DestroyGameObjectChildren(Engine::GameObject* go);
    // The engine's shader of that name, looked up once per name (a miss is remembered too).
    static Engine::Shader* FindShader(std::string_view name);
    // MD5 of a file's bytes (the file opened for reading, other readers allowed) or of a stream, as 32
    // lower-case hexadecimal digits. Throws std::runtime_error when the file cannot be read.
    static std::string MD5_File(const std::string& path);
    static std::string MD5_Stream(std::istream& stream);
    static void ResetForTests() { shaderCache.clear(); }

private:
    static inline std::map<std::string, Engine::Ref<Engine::Shader>, std::less<>> shaderCache;
};

} // namespace Quern
