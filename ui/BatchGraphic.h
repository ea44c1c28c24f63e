#pragma once

#include "engine/assets/ComponentFieldRegistry.h"
#include "ui/BatchCanvas.h"

#include <string>
#include <string_view>

namespace Quern::UI {

// A widget of kind `Base` drawn with its BatchCanvas's shared material: its own texture is bound to the
// material under `textureProperty`, it reports the white texture as its main one, and every vertex it
// builds carries `vertexMark` as its second texture coordinate so the shader knows which texture to
// sample. Outside any BatchCanvas it is a plain `Base`.
template <class Base> class BatchGraphic : public Base {
public:
    Engine::Material& GetMaterial() const override {
        Engine::Material* batch = BatchCanvas::BatchMaterialFor(*this, textureProperty, Base::MainTexture());
        return batch != nullptr ? *batch : Base::GetMaterial();
    }
    Engine::Texture2D& MainTexture() const override {
        return BatchCanvas::Of(*this) != nullptr ? Engine::Graphic::WhiteTexture() : Base::MainTexture();
    }

protected:
    BatchGraphic(std::string_view textureProperty, Engine::Vector2 vertexMark)
        : textureProperty(textureProperty), vertexMark(vertexMark) {}

    void OnPopulateMesh(Engine::VertexHelper& vh) override {
        Base::OnPopulateMesh(vh);
        BatchCanvas::MarkVertices(vh, vertexMark);
    }

    // Registers `Derived` under `name` with the stored fields of `baseName`.
    template <class Derived> static void RegisterAs(std::string_view name, std::string_view baseName) {
        using R = Engine::ComponentFieldRegistry;
        if (R::Find(name) != nullptr) {
            return;
        }
        R::Type& type = R::RegisterType<Derived>(name);
        if (const R::Type* base = R::Find(baseName)) {
            type.fields = base->fields;
        }
    }

private:
    Engine::PropertyId textureProperty;
    Engine::Vector2 vertexMark;
};

} // namespace Quern::UI
