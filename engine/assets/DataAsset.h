#pragma once

#include "engine/assets/Asset.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

// A data record stored as an asset: JSON with its record type in "type".
class DataAsset final : public Asset {
public:
    explicit DataAsset(nlohmann::json content) : data(std::move(content)) {}
    std::string_view TypeName() const override { return "DataAsset"; }

    const nlohmann::json& Data() const { return data; }
    std::string DataType() const { return data.value("type", std::string()); }

private:
    nlohmann::json data;
};

} // namespace Engine
