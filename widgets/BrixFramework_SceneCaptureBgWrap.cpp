/*
 * Connects SceneCaptureBg to scripts. Some methods are bound directly, while four go through the
 * free functions here. Those check the object with Self, turn the script function into a native
 * callback with CallbackOf, and pass it on to the component.
 */
#include "widgets/BrixFramework_SceneCaptureBgWrap.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/RawImage.h"
#include "widgets/SceneCaptureBg.h"

#include <memory>

namespace {

using BrixFramework::SceneCaptureBg;

// A script function as a parameterless callback; nil gives none.
SceneCaptureBg::Callback CallbackOf(Engine::LuaFunction func) {
    if (!func) {
        return nullptr;
    }
    // Copies of the returned lambda share one script function, which lives until the last copy is
    // gone.
    auto shared = std::make_shared<Engine::LuaFunction>(std::move(func));
    return [shared] {
        // An exception from the script is logged here and does not reach the native code that runs
        // the callback.
        try {
            shared->Call();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    };
}

// The free functions get the object as a plain pointer, so null is caught here and raised as a
// script error before a member is called.
SceneCaptureBg& Self(SceneCaptureBg* self) {
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call a capture operation on a nil or destroyed object");
    }
    return *self;
}

void FadeOut(SceneCaptureBg* self, float fadeTime, Engine::LuaFunction callback) {
    Self(self).DoCaptureAndFadeOut(fadeTime, CallbackOf(std::move(callback)));
}

void CaptureBlendOut(SceneCaptureBg* self, float fadeTime, Engine::LuaFunction callback) {
    Self(self).DoCaptureAndBlendOut(fadeTime, CallbackOf(std::move(callback)));
}

void BlendOut(SceneCaptureBg* self, float fadeTime, Engine::LuaFunction callback) {
    Self(self).DoBlendOut(fadeTime, CallbackOf(std::move(callback)));
}

void ScreenShot(SceneCaptureBg* self, int width, int height, Engine::LuaFunction callback) {
    Self(self).CaptureScreenShot(width, height, CallbackOf(std::move(callback)));
}

} // namespace

void BrixFramework_SceneCaptureBgWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<SceneCaptureBg, Behaviour>("SceneCaptureBg");
    r.Field("BgImage");
    r.Field("notifyRTInvalid");
    r.Field("GaussianTheta");
    r.Field("OverrideFoV");
    r.Field("HideEntities");
    r.Function("SetBgImage", &LuaFunctionOf<&SceneCaptureBg::SetBgImage>);
    r.Function("ClearCapture", &LuaFunctionOf<&SceneCaptureBg::ClearCapture>);
    r.Function("DoCaptureAndBlur", &LuaFunctionOf<&SceneCaptureBg::DoCaptureAndBlur>);
    r.Function("DoFocusCaptureAndBlur", &LuaFunctionOf<&SceneCaptureBg::DoFocusCaptureAndBlur>);
    // The bound functions have shorter names than the script sees: BlendOut serves DoBlendOut,
    // while DoCaptureAndBlendOut goes to CaptureBlendOut.
    r.Function("DoCaptureAndFadeOut", &LuaFunctionOf<&FadeOut>);
    r.Function("DoCaptureAndBlendOut", &LuaFunctionOf<&CaptureBlendOut>);
    r.Function("DoCapture", &LuaFunctionOf<&SceneCaptureBg::DoCapture>);
    r.Function("CaptureScreenShot", &LuaFunctionOf<&ScreenShot>);
    r.Function("DoBlendOut", &LuaFunctionOf<&BlendOut>);
    r.Function("DumpToFile", &LuaFunctionOf<&SceneCaptureBg::DumpToFile>);
    r.EndClass();
}
