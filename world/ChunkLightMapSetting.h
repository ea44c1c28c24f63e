#pragma once

#include "world/SceneLightMapSetting.h"

namespace BrixFramework {

// A world chunk's lightmaps, merged into pre-assigned slots of the global table while enabled and taken
// out again when disabled; slot 0 holds a colour lightmap whenever any slot does.
class ChunkLightMapSetting : public SceneLightMapSetting {
public:
    std::string_view TypeName() const override { return "ChunkLightMapSetting"; }

    std::vector<int> globalIndex;
    // The slot whose colour lightmap stands in slot 0; 0 when slot 0 holds a real one, -1 when none.
    static inline int dummyFirstLMGIndex = -1;

    int GetGlobalIndex(int i) const override;
    void LoadSettings() override;
    void ReleaseLightmap() override;

protected:
    void OnDestroy() override { ReleaseLightmap(); }
};

} // namespace BrixFramework
