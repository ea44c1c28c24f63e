#include "startup/QkGame.h"

#include "engine/core/GameObject.h"
#include "entity/EntityFactory.h"
#include "entity/ModelFactory.h"
#include "foundation/GameRoot.h"
#include "render/BrixShaderModule.h"
#include "scripthost/LuaModule.h"
#include "ui/UIModule.h"
#include "world/MovieFactory.h"

#include <algorithm>

namespace Quernkit {

void QkGame::Awake() {
    instance = this;
    Quern::GameRoot::Set(this);
    LuaModule::Instance = std::make_shared<LuaModule>();
    Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
    Quern::Movie::MovieFactory::Instance = std::make_shared<Quern::Movie::MovieFactory>();
    Quern::Entity::EntityFactory::Instance = std::make_shared<Quern::Entity::EntityFactory>();
    Quern::Entity::ModelFactory::Instance = std::make_shared<Quern::Entity::ModelFactory>();
    uiModule = Quern::UI::UIModule::Instance;
    luaModule = LuaModule::Instance;
    shaderModule = BrixFramework::BrixShaderModule::CreateBrixShaderModule();
}

Engine::Transform& QkGame::GetChildByName(std::string_view name) {
    Engine::Transform& root = GetTransform();
    if (Engine::Transform* found = root.Find(name)) {
        return *found;
    }
    // Each missing segment of a '/' path becomes an empty child of the one before it.
    Engine::Transform* parent = &root;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        Engine::Transform* next = parent->Find(segment);
        if (next == nullptr) {
            Engine::GameObject& go = Engine::GameObject::Create(segment);
            go.GetTransform().SetParent(parent, true);
            next = &go.GetTransform();
        }
        parent = next;
        start = end + 1;
    }
    return *parent;
}

} // namespace Quernkit
