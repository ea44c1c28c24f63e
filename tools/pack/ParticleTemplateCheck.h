#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Tools {

// Refuses the particle systems of a template or scene source that a client could not read: every
// "ParticleSystem" component's fields are read as instantiation reads them. Throws std::runtime_error
// naming the asset, the object and the fault.
void CheckParticleSystems(const nlohmann::json& source, const std::string& asset);

} // namespace Tools
