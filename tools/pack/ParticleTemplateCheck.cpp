/*
 * Walks the object tree of a template or scene depth first and hands the fields of each particle
 * system to the engine's own validation; the first fault ends the walk as an exception.
 */
#include "tools/pack/ParticleTemplateCheck.h"

#include "engine/render/ParticleSystemFields.h"

#include <stdexcept>

namespace Tools {

namespace {

void CheckNode(const nlohmann::json& node, const std::string& asset) {
    if (!node.is_object()) {
        return;
    }
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (!c.is_object() || c.value("type", std::string()) != "ParticleSystem" ||
                !c.contains("fields")) {
                continue;
            }
            try {
                Engine::ParticleSystemFields::Validate(c["fields"]);
            } catch (const std::runtime_error& e) {
                // The validator's message knows nothing of its surroundings, so the asset and
                // object name are put in front of it here.
                throw std::runtime_error(asset + ": object \"" + node.value("name", std::string()) +
                                         "\": " + e.what());
            }
        }
    }
    // Both keys are tried at every level, so a template's nested objects and a scene's top-level
    // list are reached without being told which form the source has.
    for (const char* list : {"children", "roots"}) {
        if (auto children = node.find(list); children != node.end() && children->is_array()) {
            for (const auto& child : *children) {
                CheckNode(child, asset);
            }
        }
    }
}

} // namespace

void CheckParticleSystems(const nlohmann::json& source, const std::string& asset) {
    CheckNode(source, asset);
}

} // namespace Tools
