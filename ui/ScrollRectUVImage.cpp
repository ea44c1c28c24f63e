/*
 * Turns the scroll position into the part of a picture that one raw image shows. LateUpdate lets
 * the base class scroll first and then calls updateImageUV if the normalized position differs from
 * the one last used.
 */
#include "ui/ScrollRectUVImage.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/RawImage.h"
#include "ui/UIController.h"

#include <algorithm>

void ScrollRectUVImage::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("ScrollRectUVImage") != nullptr) {
        return;
    }
    // Registers the engine's UI types first, so that the lookup of ScrollRect below can find its
    // fields.
    Engine::UIFieldRegistration::Register();
    R::Type& type = R::RegisterType<ScrollRectUVImage>("ScrollRectUVImage");
    if (const R::Type* scroll = R::Find("ScrollRect")) {
        // This assignment replaces the whole field list, so the type's own field has to be added
        // after it.
        type.fields = scroll->fields;
    }
    R::AddReference(type, "uvImg", &ScrollRectUVImage::uvImg);
}

void ScrollRectUVImage::initMap(Quern::UI::UIController* mapUIController, std::string_view pathUVImg) {
    mapController = mapUIController;
    uvImg = mapUIController != nullptr ? mapUIController->GetControl<Engine::RawImage>(pathUVImg) : nullptr;
}

void ScrollRectUVImage::LateUpdate() {
    ScrollRect::LateUpdate();
    const Engine::Vector2 pos = NormalizedPosition();
    if (pos.x != prePosX || pos.y != prePosY) {
        updateImageUV();
    }
}

void ScrollRectUVImage::OnEnable() {
    ScrollRect::OnEnable();
    // Updates without comparing, since a view resting at (0, 0) equals the initial prePos values
    // and LateUpdate would skip it.
    updateImageUV();
}

void ScrollRectUVImage::updateImageUV() {
    Engine::RawImage* img = uvImg.Get();
    if (img == nullptr || !content) {
        return;
    }
    const Engine::Vector2 c = content->SizeDelta();
    if (c.x == 0 || c.y == 0) {
        return; // an empty content has no window to show
    }
    const Engine::Vector2 pos = NormalizedPosition();
    // Stored only past the early returns, so a changed position is tried again next frame while
    // image or content is not ready.
    prePosX = pos.x;
    prePosY = pos.y;
    const Engine::Vector2 a = content->AnchoredPosition();
    const Engine::Vector2 v = Engine::RectTransform::Of(GetGameObject()).SizeDelta();
    // With content 2000 wide, a view of 500 and an anchored x of -600, the offset is 0.3 and the
    // scale 0.25. At -1800 the offset 0.9 is cut to 0.75, keeping the window inside the picture.
    const float x = std::min(1 - v.x / c.x, std::max(0.0f, -a.x / c.x));
    const float y = std::min(1 - v.y / c.y, std::max(0.0f, -a.y / c.y));
    if (Quern::UI::UIController* controller = mapController.Get()) {
        controller->SetRawImageUVScaleOffset(img, x, y, v.x / c.x, v.y / c.y);
    } else if (Engine::Material* material = img->AssignedMaterial()) {
        material->SetVector("_UVScaleOffset", {x, y, v.x / c.x, v.y / c.y});
    }
}
