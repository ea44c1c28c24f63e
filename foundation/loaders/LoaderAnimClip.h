#pragma once

#include "engine/assets/AnimationClip.h"
#include "foundation/loaders/LoaderSubAssets.h"

namespace Quern {

// Every animation clip of one clip-set asset, by clip name.
class LoaderAnimClip : public LoaderSubAssets<Engine::AnimationClip> {
public:
    Engine::AnimationClip* GetAnimClip(std::string_view animName) const { return Get(animName); }
};

} // namespace Quern
