#pragma once

#include "render/postfx/PostProcessingProfile.h"

#include <memory>
#include <string>

namespace BrixFramework {

// A post-processing profile named by a scene.
struct PostFxProfile {
    std::string name = "PostFxDefault";
    std::shared_ptr<PostProcessing::PostProcessingProfile> profile;
};

} // namespace BrixFramework
