#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "render/depth/DepthItem.h"
#include "render/depth/DepthLayer.h"
#include "render/depth/DepthTag.h"

#include <map>
#include <memory>
#include <string_view>

namespace BrixFramework {

// Half-resolution scene depth drawn by the game's own depth shader, per camera: by a hidden copy of the
// camera over a layer mask, or by a command buffer on the camera over the renderers registered under a
// tag. Both are reused while the camera stands still, for at most a second. While ForceDisable is set, or
// without the shader or a usable texture format, requests get the engine's plain white texture.
class CustomDepthGen {
public:
    static constexpr std::string_view shaderName = "Hidden/BrixShader/RenderDepthTexture";

    static inline bool ForceDisable = false;

    static void Init();
    static bool SupportDepthGen();
    static Engine::Texture* GetDepth(Engine::Camera* camera, int cullingMask);
    static Engine::Texture* GetDepth(Engine::Camera* camera, DepthTag tag);
    static void RegisterToDepthLayer(DepthTag tag, Engine::Renderer* renderer);
    static void UnRegisterFromDepthLayer(DepthTag tag, Engine::Renderer* renderer);
    static void MarkRegenCmdBuf(DepthTag tag);
    static DepthLayer* GetDepthLayer(DepthTag tag);
    static std::vector<Engine::Ref<Engine::Renderer>>* GetDepthLayerRdList(DepthTag tag);
    // Destroys every hidden camera and texture and detaches the command buffers; run on scene changes.
    static void ClearCache();

    static DepthItem* ItemOf(const Engine::Camera& camera);
    static void ResetForTests();

private:
    static DepthItem& NewItem(Engine::Camera& camera);
    static bool SamePose(const DepthItem& item, const Engine::Camera& camera);
    static std::shared_ptr<Engine::RenderTexture> MakeTexture(int w, int h, std::string_view name);

    static inline bool hasInit = false;
    static inline bool supportRHalf = false;
    static inline bool supportDepth = false;
    static inline Engine::Ref<Engine::Shader> depthGenShader;
    static inline std::shared_ptr<Engine::Material> depthGenMaterial;
    // By the camera's instance id, with the camera itself in the item.
    static inline std::map<int, DepthItem> DepthCache;
    static inline std::map<int, DepthLayer> rdRegistry;
    static inline int sceneHandler = 0;
};

} // namespace BrixFramework
