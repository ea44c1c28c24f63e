/*
 * Turns a JSON data asset into a SerializeMaterial, all or nothing: the record type is checked
 * first, then the fields are copied into a local value that is returned only if every property
 * passes.
 */
#include "foundation/loaders/SerializeMaterial.h"

#include "engine/assets/DataAsset.h"

namespace Quern {

std::optional<SerializeMaterial> SerializeMaterial::From(const Engine::DataAsset& asset) {
    if (asset.DataType() != kRecordType) {
        return std::nullopt;
    }
    const nlohmann::json& data = asset.Data();
    try {
        SerializeMaterial m;
        // A missing field becomes an empty string; a field of the wrong type throws and ends in
        // the catch below.
        m.MaterialName = data.value("MaterialName", std::string());
        m.ShaderName = data.value("ShaderName", std::string());
        m.ShaderPath = data.value("ShaderPath", std::string());
        for (const auto& p : data.value("Props", nlohmann::json::array())) {
            const int type = p.value("Type", 0);
            // Checked before the cast so that no value outside ShaderType gets in. A type of 5
            // rejects the whole material; keep the bound in step with the enum.
            if (type < 0 || type > 4) {
                return std::nullopt;
            }
            m.Props.push_back({static_cast<SerializeMaterialProperty::ShaderType>(type),
                               p.value("PropName", std::string()), p.value("PropValue", std::string())});
        }
        return m;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace Quern
