#pragma once

#include "engine/ui/widgets/Image.h"
#include "ui/BatchGraphic.h"

namespace Quern::UI {

// An image whose sprite texture the batch material takes as "_ImageTex"; its vertices are marked (0, 0).
class BatchImage : public BatchGraphic<Engine::Image> {
public:
    std::string_view TypeName() const override { return "BatchImage"; }

    BatchImage() : BatchGraphic("_ImageTex", {0, 0}) {}

    static void RegisterFields() { RegisterAs<BatchImage>("BatchImage", "Image"); }
};

} // namespace Quern::UI
