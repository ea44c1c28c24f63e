#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.ContentSizeFitter.
class Engine_UI_ContentSizeFitterWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
