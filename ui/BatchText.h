#pragma once

#include "engine/ui/text/Text.h"
#include "ui/BatchGraphic.h"

namespace Quern::UI {

// A text whose font texture the batch material takes as "_TextTex"; its vertices are marked (1, 1).
class BatchText : public BatchGraphic<Engine::Text> {
public:
    std::string_view TypeName() const override { return "BatchText"; }

    BatchText() : BatchGraphic("_TextTex", {1, 1}) {}

    static void RegisterFields() { RegisterAs<BatchText>("BatchText", "Text"); }
};

} // namespace Quern::UI
