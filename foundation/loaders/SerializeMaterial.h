#pragma once

#include "foundation/loaders/SerializeMaterialProperty.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class DataAsset;
}

namespace Quern {

// A material description stored as a data asset of record type kRecordType:
//   {"type": "Quern.SerializeMaterial", "MaterialName", "ShaderName", "ShaderPath",
//    "Props": [{"Type": 0, "PropName": "_MainTex", "PropValue": "tex/a.png"}]}
struct SerializeMaterial {
    static constexpr std::string_view kRecordType = "Quern.SerializeMaterial";

    std::string MaterialName;
    std::string ShaderName;
    std::string ShaderPath;
    std::vector<SerializeMaterialProperty> Props;

    // Nothing when the asset is not such a record or a field has the wrong type.
    static std::optional<SerializeMaterial> From(const Engine::DataAsset& asset);
};

} // namespace Quern
