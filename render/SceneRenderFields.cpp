#include "render/SceneRenderFields.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "render/depth/DepthGenMark.h"
#include "render/depth/DepthMaskHelper.h"
#include "render/depth/EnableDepthTexture.h"
#include "render/depth/WaterDepth.h"
#include "render/lod/DistLODGroup.h"
#include "render/reflection/ReflectivePlaneHelper.h"

namespace BrixFramework {

namespace {

using R = Engine::ComponentFieldRegistry;

// A list of renderers, stored by reference; empty slots stay empty.
void AddRenderers(R::Type& type, const char* name,
                  std::vector<Engine::Ref<Engine::Renderer>> DistLODGroup::*list) {
    type.fields.push_back(
        {name,
         [list](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             nlohmann::json out = nlohmann::json::array();
             for (const auto& r : static_cast<const DistLODGroup&>(c).*list) {
                 out.push_back(refs.Store(r.Get()));
             }
             return out;
         },
         [list](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             auto& renderers = static_cast<DistLODGroup&>(c).*list;
             renderers.clear();
             for (const auto& stored : v) {
                 renderers.emplace_back(dynamic_cast<Engine::Renderer*>(refs.Resolve(stored)));
             }
         }});
}

} // namespace

void SceneRenderFields::Register() {
    if (R::Type& lod = R::RegisterType<DistLODGroup>("DistLODGroup"); lod.fields.empty()) {
        AddRenderers(lod, "LOD0Renderers", &DistLODGroup::LOD0Renderers);
        AddRenderers(lod, "LOD1Renderers", &DistLODGroup::LOD1Renderers);
        R::AddField(lod, "LOD0Distance", &DistLODGroup::LOD0Distance);
        R::AddField(lod, "LOD1Distance", &DistLODGroup::LOD1Distance);
    }
    if (R::Type& plane = R::RegisterType<ReflectivePlaneHelper>("ReflectivePlaneHelper");
        plane.fields.empty()) {
        R::AddField(plane, "clipPlaneOffset", &ReflectivePlaneHelper::clipPlaneOffset);
        R::AddField(plane, "reflectLayers", &ReflectivePlaneHelper::reflectLayers);
    }
    if (R::Type& mark = R::RegisterType<DepthGenMark>("DepthGenMark"); mark.fields.empty()) {
        R::AddField(mark, "Tag", &DepthGenMark::Tag);
    }
    if (R::Type& mask = R::RegisterType<DepthMaskHelper>("DepthMaskHelper"); mask.fields.empty()) {
        R::AddField(mask, "renderQueue", &DepthMaskHelper::renderQueue);
    }
    R::RegisterType<WaterDepth>("WaterDepth");
    R::RegisterType<EnableDepthTexture>("EnableDepthTexture");
}

} // namespace BrixFramework
