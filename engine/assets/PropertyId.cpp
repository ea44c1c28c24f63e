/*
 * Interns shader property names: a map turns a name into its id, and a list indexed by id turns
 * the id back into the name.
 */
#include "engine/assets/PropertyId.h"

#include <map>
#include <vector>

namespace Engine {

namespace {

struct Table {
    std::map<std::string, int, std::less<>> ids;
    std::vector<const std::string*> names;
};

Table& Ids() {
    static Table table;
    return table;
}

} // namespace

int PropertyId::Of(std::string_view name) {
    Table& t = Ids();
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        return it->second;
    }
    const int id = static_cast<int>(t.names.size());
    auto [it, inserted] = t.ids.emplace(std::string(name), id);
    // A std::map never moves its nodes, so this pointer to the key stays good as later names are
    // added.
    t.names.push_back(&it->first);
    return id;
}

const std::string& PropertyId::NameOf(int id) {
    static const std::string none;
    const Table& t = Ids();
    return id >= 0 && static_cast<size_t>(id) < t.names.size() ? *t.names[static_cast<size_t>(id)] : none;
}

} // namespace Engine
