/*
 * Exposes the bullet screen to scripts under the name BulletScreen: four methods are bound by name
 * between BeginClass and EndClass, with Engine::Behaviour as the base, and no fields are
 * registered.
 */
#include "widgets/BrixFramework_BulletScreenWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/BulletScreen.h"

void BrixFramework_BulletScreenWrap::Register(Engine::LuaRegistrar& r) {
    using BrixFramework::BulletScreen;
    r.BeginClass<BulletScreen, Engine::Behaviour>("BulletScreen");
    r.Function("AddBullet", &Engine::LuaFunctionOf<&BulletScreen::AddBullet>);
    r.Function("ClearByType", &Engine::LuaFunctionOf<&BulletScreen::ClearByType>);
    r.Function("ClearAll", &Engine::LuaFunctionOf<&BulletScreen::ClearAll>);
    r.Function("TestBullet", &Engine::LuaFunctionOf<&BulletScreen::TestBullet>);
    r.EndClass();
}
