/*
 * Draws a list of values as a filled polygon in place of an image's own mesh. The setters write
 * the values and mark the image's vertices dirty; ModifyMesh, run when the mesh is rebuilt, reads
 * the values, rectangle, sprite and colour afresh. Awake has to find the image first: without one,
 * both marking and drawing do nothing.
 */
#include "ui/AbilityImageHelper.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/VertexHelper.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

AbilityImageHelper::AbilityImageHelper()
    : Abilities(static_cast<size_t>(std::max(0, DEFAULT_ABILITY_COUNT))) {}

void AbilityImageHelper::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("AbilityImageHelper") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<AbilityImageHelper>("AbilityImageHelper");
    R::AddField(type, "Abilities", &AbilityImageHelper::Abilities);
}

void AbilityImageHelper::Awake() {
    image = GetGameObject().GetComponent<Engine::Image>();
}

void AbilityImageHelper::OnEnable() {
    Changed();
}

void AbilityImageHelper::OnDisable() {
    Changed();
}

void AbilityImageHelper::SetAbilities(const std::vector<float>& values) {
    const auto count = static_cast<size_t>(std::max(0, DEFAULT_ABILITY_COUNT));
    // A list shorter than the default count is ignored whole, without a redraw; values beyond the
    // count are dropped.
    if (values.size() < count) {
        return;
    }
    // The default count may have changed since this array was sized, so the smaller of the two
    // bounds the copy.
    std::copy_n(values.begin(), std::min(count, Abilities.size()), Abilities.begin());
    Changed();
}

void AbilityImageHelper::SetAbilities5(float v0, float v1, float v2, float v3, float v4) {
    const std::array<float, 5> values{v0, v1, v2, v3, v4};
    std::copy_n(values.begin(), std::min(values.size(), Abilities.size()), Abilities.begin());
    Changed();
}

void AbilityImageHelper::SetAbility(int idx, float value) {
    if (idx >= 0 && static_cast<size_t>(idx) < Abilities.size()) {
        Abilities[static_cast<size_t>(idx)] = value;
    }
    // An index out of range changes no value but still asks for a redraw.
    Changed();
}

void AbilityImageHelper::ModifyMesh(Engine::VertexHelper& vh) {
    const Engine::Image* img = image.Get();
    // Fewer than three values enclose no area; the image then keeps the mesh it came with.
    if (!IsActiveAndEnabled() || img == nullptr || Abilities.size() < 3) {
        return;
    }
    const Engine::RectTransform& rt = img->GetRectTransform();
    const Engine::Rect rect = rt.GetRect();
    const float w = rect.width;
    const float h = rect.height;
    if (w == 0 || h == 0) {
        return; // the UV scale would divide by zero
    }
    vh.Clear();
    // The rectangle's centre as seen from the pivot: width 100 with pivot x 0 gives 50, with pivot
    // x 0.5 gives 0.
    vertexCenterX = w * (0.5f - rt.Pivot().x);
    vertexCenterY = h * (0.5f - rt.Pivot().y);
    const Engine::Sprite* sprite = img->ActiveSprite();
    const std::array<float, 4> r = sprite != nullptr ? sprite->OuterUV() : std::array<float, 4>{};
    uvScaleX = (r[2] - r[0]) / w;
    uvScaleY = (r[3] - r[1]) / h;
    uvCenterX = (r[0] + r[2]) * 0.5f;
    uvCenterY = (r[1] + r[3]) * 0.5f;

    const Engine::Color colour = img->Colour();
    auto add = [&](float x, float y) {
        Engine::UIVertex v;
        v.position = {vertexCenterX + x, vertexCenterY + y, 0};
        v.color = colour;
        v.uv0 = {uvScaleX * x + uvCenterX, uvScaleY * y + uvCenterY};
        vh.AddVert(v);
    };
    add(0, 0);
    const int n = static_cast<int>(Abilities.size());
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < n; ++i) {
        const float a = pi / 2 + static_cast<float>(i) * 2 * pi / static_cast<float>(n);
        const float value = Abilities[static_cast<size_t>(i)];
        // Width scales both axes, so equal values give a regular polygon even in an oblong
        // rectangle. Width 200 and value 0.5 put a corner 50 from the centre.
        add(w / 2 * std::cos(a) * value, w / 2 * std::sin(a) * value);
    }
    // Vertex 0 is the centre, 1 to n are the corners. For n = 5 the loop adds (1, 0, 2) to (4, 0,
    // 5), and the call after it closes the ring with (5, 0, 1).
    for (int k = 1; k < n; ++k) {
        vh.AddTriangle(k, 0, k + 1);
    }
    vh.AddTriangle(n, 0, 1);
}

void AbilityImageHelper::Changed() {
    if (Engine::Image* img = image.Get()) {
        img->SetVerticesDirty();
    }
}
