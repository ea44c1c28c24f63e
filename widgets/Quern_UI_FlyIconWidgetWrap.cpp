/*
 * Exposes the FlyIconWidget component to Lua under a class entry derived from Behaviour. Most
 * entries bind component members directly, while the flight call and the Target reference pass
 * through small adapters. A script callback given to FlyTo is wrapped in a native closure that the
 * widget receives as its completion callback.
 */
#include "widgets/Quern_UI_FlyIconWidgetWrap.h"

#include "engine/core/Log.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/Image.h"
#include "widgets/FlyIconWidget.h"

#include <memory>

namespace {

using Quern::UI::FlyIconWidget;

void FlyTo(FlyIconWidget* self, Engine::Image* target, float duration, Engine::LuaFunction callback) {
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call FlyIconToTarget on a nil or destroyed object");
    }
    FlyIconWidget::Callback done;
    // Without a script callback, done stays empty and is passed on that way.
    if (callback) {
        // Copies of the closure share one script function through the shared pointer.
        auto shared = std::make_shared<Engine::LuaFunction>(std::move(callback));
        done = [shared] {
            // A script error is logged here instead of travelling into the code that invokes the
            // callback.
            try {
                shared->Call();
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        };
    }
    self->FlyIconToTarget(target, duration, std::move(done));
}

Engine::Image* GetTarget(const FlyIconWidget* self) {
    return self->Target.Get();
}
void SetTarget(FlyIconWidget* self, Engine::Image* value) {
    self->Target = value;
}

} // namespace

void Quern_UI_FlyIconWidgetWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<FlyIconWidget, Behaviour>("FlyIconWidget");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<FlyIconWidget>>);
    r.Function("ResetIconFly", &LuaFunctionOf<&FlyIconWidget::ResetIconFly>);
    r.Function("FlyIconToTarget", &LuaFunctionOf<&FlyTo>);
    r.Field("Icon");
    r.Var("Target", &LuaGetter<&GetTarget>, &LuaSetter<&SetTarget>);
    r.Field("FlyTime");
    // The null setter leaves IsAborted without a write path from script.
    r.Var("IsAborted", &LuaGetter<&FlyIconWidget::IsAborted>, nullptr);
    r.EndClass();
}
