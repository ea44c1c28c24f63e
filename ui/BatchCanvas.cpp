/*
 * Lends one material to the batched graphics below a canvas. A graphic finds its marker through
 * Of, and BatchMaterialFor binds the graphic's texture to that marker's own copy of the material.
 * The copies come from one default shared by all markers, which is replaced once the batch shader
 * is found. Enabling and disabling switch the canvas channel that carries the vertex marks.
 */
#include "ui/BatchCanvas.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "foundation/EngineUtils.h"

namespace Quern::UI {

namespace {

std::shared_ptr<Engine::Material>& DefaultBatchMat() {
    static std::shared_ptr<Engine::Material> s_DefaultBatchMat;
    return s_DefaultBatchMat;
}

} // namespace

Engine::Material& BatchCanvas::DefaultBatchMaterial() {
    std::shared_ptr<Engine::Material>& mat = DefaultBatchMat();
    // Shaders arrive with their bundle, possibly after the first widgets drew: while the batch shader is
    // missing, the stand-in is looked at again on each query.
    if (const Engine::Shader* current = mat ? mat->GetShader() : nullptr;
        current != nullptr && current->Name() == BatchShaderName) {
        return *mat;
    }
    if (Engine::Shader* shader = Engine::Shader::Find(BatchShaderName)) {
        mat = std::make_shared<Engine::Material>(shader);
        mat->SetName(BatchShaderName);
    } else if (!mat) {
        mat = std::make_shared<Engine::Material>(Engine::Graphic::DefaultGraphicMaterial());
    }
    return *mat;
}

Engine::Material& BatchCanvas::GetMaterial() const {
    const Engine::Material& defaultMaterial = DefaultBatchMaterial();
    // A differing shader shows that the default has been replaced since this copy was made. The
    // old copy is destroyed, so callers must not keep the reference across calls; textures bound
    // to it are not carried over.
    if (!m_Material || m_Material->GetShader() != defaultMaterial.GetShader()) {
        if (m_Material) {
            Engine::Object::DestroyImmediate(m_Material.get());
        }
        m_Material = std::make_shared<Engine::Material>(defaultMaterial);
    }
    return *m_Material;
}

BatchCanvas* BatchCanvas::Of(const Engine::Graphic& graphic) {
    return EngineUtils::GetComponentInParent<BatchCanvas>(graphic.GetGameObject(), true, true);
}

Engine::Material* BatchCanvas::BatchMaterialFor(const Engine::Graphic& graphic, Engine::PropertyId property,
                                                Engine::Texture2D& texture) {
    BatchCanvas* marker = Of(graphic);
    if (marker == nullptr) {
        return nullptr;
    }
    Engine::Material& material = marker->GetMaterial();
    // The material holds one texture per property, so graphics under one marker need to share the
    // texture they bind to it: a later call replaces the earlier binding.
    material.SetTexture(property, &texture);
    return &material;
}

void BatchCanvas::MarkVertices(Engine::VertexHelper& vh, Engine::Vector2 uv1) {
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        Engine::UIVertex v = vh.PopulateUIVertex(i);
        v.uv1 = uv1;
        vh.SetUIVertex(v, i);
    }
}

void BatchCanvas::OnEnable() {
    Engine::Graphic::OnEnable();
    SetTexCoord1Channel(true);
}

void BatchCanvas::OnDisable() {
    SetTexCoord1Channel(false);
    Engine::Graphic::OnDisable();
}

void BatchCanvas::OnDestroy() {
    // The member is emptied before the material is destroyed, so it never points to a dead one.
    if (auto material = std::exchange(m_Material, nullptr)) {
        Engine::Object::DestroyImmediate(material.get());
    }
    Engine::Graphic::OnDestroy();
}

void BatchCanvas::OnPopulateMesh(Engine::VertexHelper& vh) {
    vh.Clear();
}

void BatchCanvas::SetTexCoord1Channel(bool on) const {
    if (auto* canvas = GetGameObject().GetComponent<Engine::Canvas>()) {
        constexpr int channel = static_cast<int>(Engine::AdditionalCanvasShaderChannels::TexCoord1);
        // Only this one bit is set or cleared; the canvas's other channels stay as they were.
        canvas->additionalShaderChannels =
            on ? canvas->additionalShaderChannels | channel : canvas->additionalShaderChannels & ~channel;
    }
}

void BatchCanvas::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<BatchCanvas>("BatchCanvas");
}

void BatchCanvas::ResetForTests() {
    DefaultBatchMat().reset();
}

} // namespace Quern::UI

namespace {

// Initialising this constant enters the reset in the registry; its value is not read here.
const bool resetRegistered =
    Engine::ResetRegistry::Add("Quern::UI::BatchCanvas", [] { Quern::UI::BatchCanvas::ResetForTests(); });

} // namespace
