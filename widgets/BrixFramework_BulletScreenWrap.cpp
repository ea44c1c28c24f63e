#include "widgets/BrixFramework_BulletScreenWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "widgets/BulletScreen.h"

void BrixFramework_BulletScreenWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<BrixFramework::BulletScreen, Engine::Behaviour>("BulletScreen");
    r.EndClass();
}
