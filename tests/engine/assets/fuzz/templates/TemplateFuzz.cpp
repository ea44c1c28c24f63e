// Fuzz target for packed templates: each is built in the scene with the engine's component types, then
// destroyed. Bad input must give an error or skipped fields, never a crash.
#include "engine/anim/AnimFieldRegistration.h"
#include "engine/assets/JsonNesting.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioFieldRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/ui/UIFieldRegistration.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <stdexcept>

namespace {

bool Registered() {
    Engine::MainThread::Bind();
    Engine::AnimFieldRegistration::Register();
    Engine::AudioFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    Engine::PhysicsFieldRegistration::Register();
    Engine::RenderFieldRegistration::Register();
    Engine::UIFieldRegistration::Register();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool registered = Registered();
    (void)registered;
    try {
        const Engine::Template tmpl(Engine::JsonNesting::Parse({reinterpret_cast<const char*>(data), size}));
        Engine::Object::DestroyImmediate(&tmpl.Instantiate());
    } catch (const std::exception&) {
    }
    return 0;
}
