#include "engine/render/RenderLog.h"

namespace Engine {

RenderLog::MaterialState RenderLog::MaterialState::Of(const Material* m) {
    if (m == nullptr) {
        return {};
    }
    const Shader* s = m->GetShader();
    return {m->Name(), s != nullptr ? s->Name() : std::string(), m->ShaderKeywords(), m->Properties(),
            m->RenderQueue()};
}

std::vector<const RenderLog::CameraRender*> RenderLog::RendersOf(std::string_view camera, int frame) {
    std::vector<const CameraRender*> out;
    for (const CameraRender& r : renders) {
        if (r.frame == frame && r.cameraName == camera) {
            out.push_back(&r);
        }
    }
    return out;
}

void RenderLog::Trim(int currentFrame) {
    auto old = [currentFrame](const auto& r) { return r.frame < currentFrame - 1; };
    std::erase_if(renders, old);
    std::erase_if(blits, old);
    std::erase_if(meshDraws, old);
    std::erase_if(commandBufferRuns, old);
}

void RenderLog::Clear() {
    renders.clear();
    blits.clear();
    meshDraws.clear();
    commandBufferRuns.clear();
}

} // namespace Engine
