#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/RenderTexture.h"

#include <map>
#include <memory>
#include <vector>

namespace BrixFramework {

// A flat mirror seen by the preview or scene camera: before that camera draws the surface, a hidden
// reflection camera renders the mirrored scene into a half-size texture, which becomes the surface
// material's "_MainTex". Below QualityMid the surface is hidden and everything made is freed; it is shown
// again when the quality rises back.
class ReflectivePlaneHelper final : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "ReflectivePlaneHelper"; }

    float clipPlaneOffset = 0.05f;
    int reflectLayers = -1;
    std::vector<Engine::Ref<Engine::Light>> lights;
    Engine::Ref<Engine::ReflectionProbe> specProbe;
    int uiLayer = -1;

    // Per camera of the command-buffer path: its texture and, when the component owns it, its buffer.
    struct ReflData {
        std::shared_ptr<Engine::RenderTexture> rt;
        std::shared_ptr<Engine::CommandBuffer> cmdBuf;
    };

    // Frees the reflection textures and cameras.
    void Release();
    void RenderCamRefl(Engine::Camera& cam);
    // Records the surroundings (the parent and everything below it) turned half about the camera's
    // forward direction on the plane into `cmdBuf`, or into a buffer of its own attached to the camera.
    void RenderReflection(Engine::Camera* cam, Engine::CommandBuffer* cmdBuf);
    // The half turn about the direction `forward` (projected into the plane) through `pivot`.
    static Engine::Matrix4x4 OverturnMatrix(Engine::Vector3 forward, Engine::Vector3 pivot);
    const ReflData* ReflectionOf(const Engine::Camera& cam) const;

    // The reflection about the plane (a, b, c, d).
    static Engine::Matrix4x4 CalculateReflectionMatrix(Engine::Vector4 plane);
    // The plane through pos + normal * offset with that normal, in the camera's view space.
    static Engine::Vector4 CameraSpacePlane(const Engine::Camera& cam, Engine::Vector3 pos,
                                            Engine::Vector3 normal, float sideSign, float offset);

    Engine::RenderTexture* ReflectionTexture() const { return m_ReflectionTexture.get(); }
    Engine::Camera* ReflectionCamera(const Engine::Camera& source) const;
    static bool IsRendering() { return s_IsRendering; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnWillRenderObject() override;

private:
    Engine::Camera& InitReflectionCamera(Engine::Camera& cam);
    static void UpdateCameraSettings(const Engine::Camera& src, Engine::Camera& dest);

    static inline bool s_IsRendering = false;
    std::map<const Engine::Camera*, std::pair<Engine::Ref<Engine::Camera>, ReflData>> m_Reflections;
    std::shared_ptr<Engine::RenderTexture> m_ReflectionTexture;
    std::map<const Engine::Camera*, Engine::Ref<Engine::Camera>> m_ReflectionCameras;
    int qualityHandler = 0;
    // Set when low quality hid the surface.
    bool hiddenByQuality = false;
};

} // namespace BrixFramework
