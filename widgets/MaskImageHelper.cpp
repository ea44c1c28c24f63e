/*
 * Remaps each vertex's first texture coordinates from the sprite's place in the atlas to a 0 to 1
 * range and stores the result in uv1, leaving uv0 as it was.
 */
#include "widgets/MaskImageHelper.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/VertexHelper.h"
#include "engine/ui/widgets/Image.h"

void MaskImageHelper::Awake() {
    image = GetGameObject().GetComponent<Engine::Image>();
}

void MaskImageHelper::ModifyMesh(Engine::VertexHelper& vh) {
    const Engine::Image* img = image.Get();
    const Engine::Sprite* sprite = img != nullptr ? img->ActiveSprite() : nullptr;
    if (!IsActiveAndEnabled() || sprite == nullptr) {
        return;
    }
    const std::array<float, 4> o = sprite->OuterUV();
    // A rectangle without width or height would divide by zero below, so the mesh is left
    // unchanged.
    if (o[2] == o[0] || o[3] == o[1]) {
        return;
    }
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        Engine::UIVertex v = vh.PopulateUIVertex(i);
        // With u running from 0.25 to 0.75 in the atlas, a vertex at 0.5 gets 0.25 / 0.5 = 0.5.
        v.uv1 = {(v.uv0.x - o[0]) / (o[2] - o[0]), (v.uv0.y - o[1]) / (o[3] - o[1])};
        vh.SetUIVertex(v, i);
    }
}

void MaskImageHelper::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<MaskImageHelper>("MaskImageHelper");
}
