/*
 * Builds the module singletons when the root object awakes, and finds or makes named children
 * below its transform.
 */
#include "startup/QkGame.h"

#include "bindings/LuaBinder.h"
#include "engine/core/GameObject.h"
#include "entity/EntityFactory.h"
#include "entity/ModelFactory.h"
#include "foundation/GameRoot.h"
#include "foundation/SceneGraph.h"
#include "render/BrixShaderModule.h"
#include "scripthost/LuaModule.h"
#include "ui/UIModule.h"
#include "world/MovieFactory.h"

namespace Quernkit {

void QkGame::Awake() {
    instance = this;
    Quern::GameRoot::Set(this);
    // Set before the LuaModule is constructed, so the binder is in place from the module's first
    // moment on.
    LuaModule::binder = &LuaBinder::Bind;
    LuaModule::Instance = std::make_shared<LuaModule>();
    Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
    Quern::Movie::MovieFactory::Instance = std::make_shared<Quern::Movie::MovieFactory>();
    Quern::Entity::EntityFactory::Instance = std::make_shared<Quern::Entity::EntityFactory>();
    Quern::Entity::ModelFactory::Instance = std::make_shared<Quern::Entity::ModelFactory>();
    // The root shares ownership with the static pointers: clearing one of those does not destroy
    // the module while the root lives.
    uiModule = Quern::UI::UIModule::Instance;
    luaModule = LuaModule::Instance;
    shaderModule = BrixFramework::BrixShaderModule::CreateBrixShaderModule();
}

Engine::Transform& QkGame::GetChildByName(std::string_view name) {
    return Quern::SceneGraph::ChildByName(GetTransform(), name);
}

} // namespace Quernkit
