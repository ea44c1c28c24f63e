/*
 * Compares a template or scene tree with the component field registry and gathers every mismatch
 * as a line of text, so that one run can report them all. The recursive walk carries the object
 * path down to name the place of each fault. Unknown names are passed through an edit distance
 * search, which adds the closest registered name when one is near enough.
 */
#include "tools/pack/TemplateChecker.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/AsciiCase.h"

#include <algorithm>
#include <numeric>

namespace Tools {

namespace {

using Registry = Engine::ComponentFieldRegistry;

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i characters of a into the first j of b. For "cat" and "cart" the row goes from 0 1 2 3 4
// to 1 0 1 2 3, then 2 1 0 1 2, then 3 2 1 1 1, so the distance is 1.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saves the previous round's value before it is overwritten; the next column needs it
            // as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The text starts with a space so that callers can append it directly, and is empty when nothing
// is close.
std::string Suggestion(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string nearest = TemplateChecker::Nearest(name, candidates);
    return nearest.empty() ? std::string() : " (nearest known: \"" + nearest + "\")";
}

void CheckNode(const nlohmann::json& node, const std::string& parentPath, std::vector<std::string>& faults) {
    if (!node.is_object()) {
        faults.push_back("object under \"" + parentPath + "\" is not a JSON object");
        return;
    }
    const std::string name = node.value("name", std::string("GameObject"));
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Built once, on the first object checked, so component types must be registered before then
    // to be offered as suggestions.
    static const std::vector<std::string> typeNames = [] {
        std::vector<std::string> names;
        for (const Registry::Type* type : Registry::AllTypes()) {
            names.push_back(type->name);
        }
        return names;
    }();
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            // An entry that is not an object is looked up under an empty type name, which lets it
            // be reported like an unknown type.
            const std::string typeName = c.is_object() ? c.value("type", std::string()) : std::string();
            const Registry::Type* type = Registry::Find(typeName);
            if (type == nullptr) {
                faults.push_back("object \"" + path + "\": unknown component type \"" + typeName + "\"" +
                                 Suggestion(typeName, typeNames));
                // Without a known type there is no field list to compare with, so the component's
                // fields are not looked at.
                continue;
            }
            auto fields = c.find("fields");
            if (fields == c.end() || !fields->is_object()) {
                continue;
            }
            std::vector<std::string> known;
            for (const auto& f : type->fields) {
                known.push_back(f.name);
            }
            for (const auto& [field, value] : fields->items()) {
                if (std::find(known.begin(), known.end(), field) == known.end()) {
                    faults.push_back("object \"" + path + "\", component " + typeName + ": unknown field \"" +
                                     field + "\"" + Suggestion(field, known));
                }
            }
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            CheckNode(child, path, faults);
        }
    }
}

} // namespace

std::vector<std::string> TemplateChecker::Faults(const nlohmann::json& content, bool scene) {
    std::vector<std::string> faults;
    if (!content.is_object()) {
        faults.push_back(std::string(scene ? "a scene" : "a template") + " must be a JSON object");
        return faults;
    }
    if (!scene) {
        CheckNode(content, "", faults);
        return faults;
    }
    if (auto roots = content.find("roots"); roots != content.end() && roots->is_array()) {
        for (const auto& root : *roots) {
            CheckNode(root, "", faults);
        }
    }
    return faults;
}

std::string TemplateChecker::Nearest(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string lower = Engine::AsciiCase::Lower(name);
    std::string best;
    // The limit is exclusive. A name of 6 letters starts at 4 and accepts up to 3 edits; one of 5
    // letters starts at 3 and accepts up to 2.
    std::size_t bestDistance = lower.size() / 2 + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t d = Distance(lower, Engine::AsciiCase::Lower(candidate));
        // The strict comparison keeps the earlier candidate on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace Tools
