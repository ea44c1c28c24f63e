#include "engine/assets/AnimationClip.h"

#include "engine/assets/ComponentFieldRegistry.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const AnimatorControllerFile::Clip& source) {
    auto clip = std::make_shared<AnimationClip>(source.length);
    clip->SetName(source.name);
    clip->frameRate = source.frameRate;
    clip->loop = source.loop;
    clip->wrapMode = source.loop ? WrapMode::Loop : WrapMode::Default;
    const ObjectReferenceMap assets;
    using A = AnimatorControllerFile::Event::Argument;
    for (const auto& e : source.events) {
        AnimationEvent event;
        event.functionName = e.function;
        event.time = e.time;
        event.intParameter = e.intValue;
        event.floatParameter = e.floatValue;
        event.stringParameter = e.stringValue;
        if (e.argument == A::Object) {
            event.objectReferenceParameter = assets.Resolve(e.objectValue);
        }
        clip->AddEvent(std::move(event));
    }
    return clip;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time);
    events.insert(at, std::move(event));
}

void AnimationClip::SetEvents(std::span<const AnimationEvent> value) {
    events.clear();
    for (const auto& e : value) {
        AddEvent(e);
    }
}

} // namespace Engine
