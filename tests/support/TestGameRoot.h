#pragma once

#include "entity/EntityFactory.h"
#include "entity/ModelFactory.h"
#include "foundation/GameRoot.h"
#include "foundation/QBehaviour.h"
#include "render/BrixShaderModule.h"
#include "ui/UIModule.h"
#include "world/MovieFactory.h"

#include <memory>
#include <string_view>

// The game root of a suite below start-up: a behaviour registered as the root when it is created, with the
// module singletons of the subsystems up to the world that start-up's root creates; a suite that runs
// scripts makes the script module itself.
class TestGameRoot : public QBehaviour {
public:
    std::string_view TypeName() const override { return "TestGameRoot"; }

protected:
    void Awake() override {
        Quern::GameRoot::Set(this);
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
        Quern::Movie::MovieFactory::Instance = std::make_shared<Quern::Movie::MovieFactory>();
        Quern::Entity::EntityFactory::Instance = std::make_shared<Quern::Entity::EntityFactory>();
        Quern::Entity::ModelFactory::Instance = std::make_shared<Quern::Entity::ModelFactory>();
        shaderModule = BrixFramework::BrixShaderModule::CreateBrixShaderModule();
    }

private:
    std::shared_ptr<BrixFramework::BrixShaderModule> shaderModule;
};
