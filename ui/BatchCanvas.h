#pragma once

#include "engine/assets/PropertyId.h"
#include "engine/ui/canvas/Graphic.h"

#include <memory>

namespace Quern::UI {

// Marks a canvas whose images and texts share one material: it holds the material, which carries the
// image texture and the font texture at once, and draws nothing itself. Widgets tell the shader which
// texture a vertex samples through its second texture coordinate.
class BatchCanvas : public Engine::Graphic {
public:
    std::string_view TypeName() const override { return "BatchCanvas"; }

    static constexpr std::string_view BatchShaderName = "UI/BatchImageText";

    // Drawing nothing, the marker never takes a touch from what lies below it.
    BatchCanvas() { raycastTarget = false; }

    // The batch shader's material, made once the shader is found; until then a copy of the engine's default
    // UI material.
    static Engine::Material& DefaultBatchMaterial();
    // This marker's own copy of the default batch material, made on first use and again when the default
    // changes from its stand-in to the batch shader's.
    Engine::Material& GetMaterial() const override;

    // The nearest marker on the graphic's object or above it, inactive ones included; null when none.
    static BatchCanvas* Of(const Engine::Graphic& graphic);
    // The graphic's marker's material with `texture` bound to `property`; null outside any marker.
    static Engine::Material* BatchMaterialFor(const Engine::Graphic& graphic, Engine::PropertyId property,
                                              Engine::Texture2D& texture);
    // Sets the second texture coordinate of every vertex.
    static void MarkVertices(Engine::VertexHelper& vh, Engine::Vector2 uv1);

    static void RegisterFields();
    static void ResetForTests();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    // The canvas on this object: its additional shader channels get the second texture coordinate.
    void SetTexCoord1Channel(bool on) const;

    mutable std::shared_ptr<Engine::Material> m_Material;
};

} // namespace Quern::UI
