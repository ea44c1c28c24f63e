/*
 * Exposes FrameAnimation to Lua under its own name, with Behaviour as the base class. Most members
 * bind directly, while SpriteFrames passes through two helpers that convert between the
 * component's list of Refs and a list of plain sprite pointers.
 */
#include "ui/FrameAnimationWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/FrameAnimation.h"

#include <optional>
#include <vector>

namespace {

using Frames = std::optional<std::vector<Engine::Sprite*>>;

// Returns a new list on each call, so changing the result does not change the animation until it
// is assigned back. An empty Ref comes out as a null entry and keeps its place.
Frames GetSpriteFrames(FrameAnimation* self) {
    if (!self->SpriteFrames) {
        return std::nullopt;
    }
    std::vector<Engine::Sprite*> out;
    out.reserve(self->SpriteFrames->size());
    for (const auto& sprite : *self->SpriteFrames) {
        out.push_back(sprite.Get());
    }
    return out;
}

// No value removes the list altogether, which makes FrameCount 0 and Update idle; the current
// frame index is left alone.
void SetSpriteFrames(FrameAnimation* self, Frames value) {
    if (!value) {
        self->SpriteFrames.reset();
        return;
    }
    self->SpriteFrames.emplace(value->begin(), value->end());
}

} // namespace

void FrameAnimationWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<FrameAnimation, Behaviour>("FrameAnimation");
    r.Function("Play", &LuaFunctionOf<&FrameAnimation::Play>);
    r.Function("PlayReverse", &LuaFunctionOf<&FrameAnimation::PlayReverse>);
    r.Function("InitSprits", &LuaFunctionOf<&FrameAnimation::InitSprits>);
    r.Function("Pause", &LuaFunctionOf<&FrameAnimation::Pause>);
    r.Function("Resume", &LuaFunctionOf<&FrameAnimation::Resume>);
    r.Function("Stop", &LuaFunctionOf<&FrameAnimation::Stop>);
    r.Function("Rewind", &LuaFunctionOf<&FrameAnimation::Rewind>);
    r.Field("FPS");
    r.Var("SpriteFrames", &LuaGetter<&GetSpriteFrames>, &LuaSetter<&SetSpriteFrames>);
    r.Field("IsPlaying");
    r.Field("Foward");
    r.Field("AutoPlay");
    r.Field("Loop");
    // No setter: the count is derived from SpriteFrames.
    r.Var("FrameCount", &LuaGetter<&FrameAnimation::FrameCount>, nullptr);
    r.EndClass();
}
