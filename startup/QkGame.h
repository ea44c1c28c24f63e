#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace BrixFramework {
class BrixShaderModule;
}
namespace Quern::UI {
class UIModule;
}

namespace Quernkit {

class LuaModule;

// The game root: the one root behaviour, which creates the module singletons on creation.
class QkGame : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "QkGame"; }

    static QkGame* Instance() { return instance.Get(); }
    std::shared_ptr<Quern::UI::UIModule> UIModuleInstance() const { return uiModule; }
    std::shared_ptr<LuaModule> LuaModuleInstance() const { return luaModule; }
    std::shared_ptr<BrixFramework::BrixShaderModule> BrixShaderModuleInstance() const { return shaderModule; }

    // The child named `name` of the root object (a '/' path goes through descendants); missing path
    // segments are made as empty children.
    Engine::Transform& GetChildByName(std::string_view name);

    virtual Engine::Routine OnBeforeInit() = 0;
    virtual Engine::Routine OnGameStart() = 0;

protected:
    // Creation step of the root: stores the instance and creates the modules.
    void Awake() override;

private:
    static inline Engine::Ref<QkGame> instance;
    std::shared_ptr<Quern::UI::UIModule> uiModule;
    std::shared_ptr<LuaModule> luaModule;
    std::shared_ptr<BrixFramework::BrixShaderModule> shaderModule;
};

} // namespace Quernkit
