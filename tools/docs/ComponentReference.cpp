/*
 * Fills the component field registry, then writes one Markdown table row for each type in it.
 */
#include "tools/docs/ComponentReference.h"

#include "bindings/ProjectSettings.h"
#include "engine/assets/ComponentFieldRegistry.h"

namespace Tools {

std::string ComponentReference::Generate() {
    ProjectSettings::RegisterComponentFields();
    std::string out = "| component type | fields |\n|---|---|\n";
    for (const Engine::ComponentFieldRegistry::Type* type : Engine::ComponentFieldRegistry::AllTypes()) {
        std::string fields;
        for (const auto& field : type->fields) {
            // The separator goes before each field except the first, so fields a and b give "`a`,
            // `b`".
            fields += (fields.empty() ? "`" : ", `") + field.name + "`";
        }
        out += "| `" + type->name + "` | " + (fields.empty() ? std::string("none") : fields) + " |\n";
    }
    return out;
}

} // namespace Tools
