#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/IMeshModifier.h"

namespace Engine {
class Image;
}

// Writes as second texture coordinates of the image beside it the sprite coordinates normalised to the
// sprite's own rectangle in its atlas, whatever the drawing mode.
class MaskImageHelper : public Engine::Behaviour, public Engine::IMeshModifier {
public:
    std::string_view TypeName() const override { return "MaskImageHelper"; }

    void ModifyMesh(Engine::VertexHelper& vh) override;

    static void RegisterFields();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Image> image;
};
