#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/widgets/RawImage.h"

#include <memory>
#include <optional>
#include <vector>

namespace BrixFramework {

class CamTrackSpline;

// Shows a model inside the UI: the camera of this object renders the preview rig once a frame into a
// render texture sized to the bound image widget on screen, with the rig's lights and its own ambient
// light, optionally over the UI background that lies behind the widget.
class ModelPreviewHelper : public Engine::Behaviour, public Engine::RenderHandler {
public:
    static constexpr const char* widgetShaderName = "UI/RenderTargetImage";
    static constexpr const char* extractShaderName = "BrixShader/Scene/UIBgExtract";

    std::string_view TypeName() const override { return "BrixFramework.ModelPreviewHelper"; }

    float RefVertialFoV = 50;
    bool KeepHorinzonalFov = false;
    bool EnableUIBackground = false;
    bool pauseUpdate = false;
    bool hasRendered = false;
    float refAspect = 16.0f / 9.0f;
    float cachedAspect = 1;
    Engine::Color SkyColor{0, 0, 0, 0};
    Engine::Color EquatorColor{0, 0, 0, 0};
    Engine::Color GroundColor{0, 0, 0, 0};

    Engine::Camera* PreviewCamera() const { return previewCamera.Get(); }
    Engine::RenderTexture* GetRenderTexture() const { return renderTexture.get(); }
    Engine::RawImage* BoundImage() const { return rawImage.Get(); }
    const std::vector<Engine::Ref<Engine::Light>>& Lights() const { return lights; }

    void Cleanup();
    void ApplyToRawImage(Engine::GameObject* go);
    void ApplyToRawImageWithoutClear(Engine::GameObject* go);
    // Leaves the last texture with the widget; the next rendered frame makes a new one.
    void SnapNowRawImage();
    // Destroys the render texture the widget of `go` shows (the way to free a snapshot).
    void DestroyRawImageRT(Engine::GameObject* go);
    // One more frame is rendered after pausing.
    void PauseRenderUpdate(bool paused);
    void SetPreviewTrack(float t);
    void MovePreviewTrack(float dt);
    bool NeedUpdate() const;
    void ToggleLights(bool on);

    static float VerticalToHorizontalFoV(float fov, float aspect);
    static float HorizontalToVerticalFoV(float fov, float aspect);

    // Snapshots handed over to widgets and not destroyed yet.
    static int SnapshotCount();
    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override { Cleanup(); }
    void OnDestroy() override;
    void LateUpdate() override;
    void OnPreRender() override;
    void OnPostRender() override;

private:
    struct SavedLighting {
        bool fog = false;
        Engine::AmbientMode mode = Engine::AmbientMode::Skybox;
        Engine::Color sky, equator, ground;
    };
    // A material this component made for a widget; destroyed when the widget is bound again, when the
    // widget stops using it, and with the component.
    struct WidgetMaterial {
        Engine::Ref<Engine::RawImage> widget;
        std::shared_ptr<Engine::Material> material;
    };

    bool Setup();
    // The track on the parent, now placing this object; null without one.
    CamTrackSpline* PreviewTrack();
    void Bind(Engine::GameObject* go);
    void GiveWidgetMaterial(Engine::RawImage& widget);
    void DestroyRenderTexture();
    void ExtractBackground(Engine::Camera& uiCamera, Engine::Vector2 anchor, Engine::Vector2 bottom,
                           Engine::Vector2 left);

    Engine::Ref<Engine::Camera> previewCamera;
    std::shared_ptr<Engine::RenderTexture> renderTexture;
    Engine::Ref<Engine::RawImage> rawImage;
    std::shared_ptr<Engine::Material> uiExtractMaterial;
    std::vector<WidgetMaterial> widgetMaterials;
    std::vector<Engine::Ref<Engine::Light>> lights;
    std::optional<SavedLighting> savedLighting;
    int uiLayer = -1;
    int uiBgLayer = -1;
};

} // namespace BrixFramework
