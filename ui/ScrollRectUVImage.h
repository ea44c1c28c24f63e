#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/widgets/ScrollRect.h"

#include <string_view>

namespace Engine {
class RawImage;
}

namespace Quern::UI {
class UIController;
}

// A scroll view showing a window onto a large picture: the visible part's offset and scale go to the
// material of one raw image instead of moving a big image.
class ScrollRectUVImage : public Engine::ScrollRect {
public:
    std::string_view TypeName() const override { return "ScrollRectUVImage"; }

    Engine::Ref<Engine::RawImage> uvImg;
    Engine::Ref<Quern::UI::UIController> mapController;
    float prePosX = 0;
    float prePosY = 0;

    // Keeps the controller and takes its raw image at `pathUVImg` (none when there is no such control).
    void initMap(Quern::UI::UIController* mapUIController, std::string_view pathUVImg);
    void LateUpdate() override;

    // Registers the type's template fields (the scroll view's and its own); safe to call more than once.
    static void RegisterFields();

protected:
    void OnEnable() override;

private:
    void updateImageUV();
};
