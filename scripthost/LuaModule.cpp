#include "scripthost/LuaModule.h"

namespace Quernkit {

void LuaModule::PreInit(bool) {
    closed = false;
}

void LuaModule::Close() {
    closed = true;
}

} // namespace Quernkit
