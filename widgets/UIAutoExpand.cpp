/*
 * Passes one shared material along a list of images, giving it to each for ScaleDuration seconds
 * and then resting for CycleInterval. Awake collects the images and their canvas positions once,
 * and the Cycle routine walks that list through SetScaleImage. The routine is started on enable
 * and stopped on disable, so it begins again at the first image each time.
 */
#include "widgets/UIAutoExpand.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/EngineUtils.h"
#include "foundation/Yielders.h"

namespace Quern::UI {

// Fills images and meshSizes, which share their indexes. Images added or moved later are not
// picked up.
void UIAutoExpand::Awake() {
    if (!expandMaterial || expandMaterial->WasDestroyed()) {
        expandMaterial = std::make_shared<Engine::Material>(Engine::Shader::Find("BrixShader/UI/UIExpand"));
    }
    // The material is static, so these two values are those of the instance that woke last. A
    // ScaleDuration of 2 gives a time scale of 0.5.
    expandMaterial->SetFloat(Engine::PropertyId::Of("_TimeScale"), 1 / ScaleDuration);
    expandMaterial->SetFloat(Engine::PropertyId::Of("_ScaleRatio"), ScaleRatio);
    if (!ParentCanvas) {
        ParentCanvas = EngineUtils::GetComponentInParent<Engine::Canvas>(GetGameObject(), true, true);
    }
    Engine::Canvas* canvas = ParentCanvas.Get();
    Engine::Camera* camera = canvas != nullptr ? canvas->worldCamera.Get() : nullptr;
    // Without a canvas camera the positions cannot be worked out, so the list stays empty and
    // Cycle only waits.
    if (camera == nullptr) {
        return;
    }
    const auto& canvasRect = Engine::RectTransform::Of(canvas->GetGameObject());
    for (Engine::Image* image : GetGameObject().GetComponentsInChildren<Engine::Image>()) {
        const Engine::Vector2 screen =
            Engine::RectTransformUtility::WorldToScreenPoint(camera, image->GetTransform().Position());
        const std::optional<Engine::Vector2> local =
            Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, screen, camera);
        images.emplace_back(image);
        // An image whose position cannot be converted still gets an entry, at 0, 0, to keep the
        // two lists aligned.
        meshSizes.push_back({local ? local->x : 0, local ? local->y : 0, 0, 0});
    }
}

void UIAutoExpand::OnEnable() {
    cycle = StartRoutine(Cycle());
}

void UIAutoExpand::OnDisable() {
    if (cycle) {
        StopRoutine(cycle);
    }
}

// Takes the material off the image that has it, since the static material outlives this component
// and the image may too.
void UIAutoExpand::OnDestroy() {
    SetScaleImage(-1);
}

// Takes the material from the current image before giving it to the next, so at most one image in
// the list wears it. An index outside the list, such as -1, only takes it away and leaves
// currentScaleIdx as it was.
void UIAutoExpand::SetScaleImage(int idx) {
    const int count = static_cast<int>(images.size());
    if (count == 0) {
        return;
    }
    if (currentScaleIdx >= 0 && currentScaleIdx < count) {
        if (Engine::Image* image = images[static_cast<size_t>(currentScaleIdx)].Get()) {
            image->SetMaterial(nullptr);
        }
    }
    if (idx < 0 || idx >= count) {
        return;
    }
    currentScaleIdx = idx;
    expandMaterial->SetVector(Engine::PropertyId::Of("_VertexParmas"), meshSizes[static_cast<size_t>(idx)]);
    if (Engine::Image* image = images[static_cast<size_t>(idx)].Get()) {
        image->SetMaterial(expandMaterial.get());
    }
}

Engine::Routine UIAutoExpand::Cycle() {
    while (true) {
        for (int i = 0; i < static_cast<int>(images.size()); ++i) {
            // The start time is set before the image gets the material, so that it does not first
            // draw with the previous image's time.
            expandMaterial->SetFloat(Engine::PropertyId::Of("_TimeOffset"),
                                     Engine::Time::TimeSinceLevelLoad());
            SetScaleImage(i);
            co_await *BrixUtils::Yielders::GetWaitForSeconds(ScaleDuration);
        }
        SetScaleImage(-1);
        // With three images and the default times a full round takes 3 + 5 = 8 seconds. This wait
        // also keeps the loop from spinning when there are no images.
        co_await *BrixUtils::Yielders::GetWaitForSeconds(CycleInterval);
    }
}

void UIAutoExpand::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<UIAutoExpand>("UIAutoExpand");
    if (type.fields.empty()) {
        R::AddField(type, "ScaleDuration", &UIAutoExpand::ScaleDuration);
        R::AddField(type, "CycleInterval", &UIAutoExpand::CycleInterval);
        R::AddField(type, "ScaleRatio", &UIAutoExpand::ScaleRatio);
        R::AddReference(type, "ParentCanvas", &UIAutoExpand::ParentCanvas);
    }
}

} // namespace Quern::UI
