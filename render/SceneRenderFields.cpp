/*
 * Registers the stored fields of the scene's render components with the component field registry,
 * tying each stored name to a member pointer. RegisterType supplies the type entry, and the fields
 * are added only while that entry has none. Running Register again therefore does not add them
 * twice.
 */
#include "render/SceneRenderFields.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "render/depth/DepthGenMark.h"
#include "render/depth/DepthMaskHelper.h"
#include "render/depth/EnableDepthTexture.h"
#include "render/depth/WaterDepth.h"
#include "render/lod/DistLODGroup.h"
#include "render/reflection/ReflectivePlaneHelper.h"

namespace BrixFramework {

using R = Engine::ComponentFieldRegistry;

void SceneRenderFields::Register() {
    if (R::Type& lod = R::RegisterType<DistLODGroup>("DistLODGroup"); lod.fields.empty()) {
        // Renderer lists go in as reference lists, while the plain values below use AddField. A
        // new field belongs inside this block, where the empty check covers it.
        R::AddReferenceList(lod, "LOD0Renderers", &DistLODGroup::LOD0Renderers);
        R::AddReferenceList(lod, "LOD1Renderers", &DistLODGroup::LOD1Renderers);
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
    // These two types are registered without any fields, so they need no such check.
    R::RegisterType<WaterDepth>("WaterDepth");
    R::RegisterType<EnableDepthTexture>("EnableDepthTexture");
}

} // namespace BrixFramework
