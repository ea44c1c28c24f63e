/*
 * Converts a packed model to and from JSON. Parse counts the tree's nodes, reads and checks the
 * meshes, then gathers the names of meshes, materials and the avatar, and only then checks the
 * references in the tree against them. Broken rules end in Fail, so the caller gets an exception
 * and no half-read model. ToJson checks nothing and leaves out empty optional parts, which Parse
 * reads back as empty.
 */
#include "engine/assets/ModelFile.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error("model: " + message);
}

// A whole number of T's range; a fraction or a number past the range makes the entry malformed (a plain
// conversion of one would be undefined).
template <class T> T Whole(const json& v, const char* what) {
    // Unsigned is tested first because is_number_integer is true for it too, and a value above the
    // int64 range would be misread as signed. So 3000000000 passes for uint32_t and fails for int,
    // while 5.0 is stored as a float and fails for both.
    const bool whole = v.is_number_unsigned()  ? std::in_range<T>(v.get<std::uint64_t>())
                       : v.is_number_integer() ? std::in_range<T>(v.get<std::int64_t>())
                                               : false;
    if (!whole) {
        Fail(std::string(what) + " is not a whole number in range: " + v.dump());
    }
    return v.get<T>();
}

template <class T> std::vector<T> WholeList(const json& v, const char* what) {
    // Iterating a plain number in nlohmann visits the number itself, so without this test 7 would
    // pass as the list [7].
    if (!v.is_array()) {
        Fail(std::string(what) + " is not a list");
    }
    std::vector<T> out;
    out.reserve(v.size());
    for (const auto& e : v) {
        out.push_back(Whole<T>(e, what));
    }
    return out;
}

// Counts the node itself and everything below it: a root with two children, one of which has a
// child, gives 1 + 1 + 2 = 4. A node without "children" counts as 1.
int CountNodes(const json& node) {
    if (!node.is_object()) {
        Fail("a node of the tree is not an object");
    }
    int n = 1;
    for (const auto& child : node.value("children", json::array())) {
        n += CountNodes(child);
    }
    return n;
}

// Every {"object": i} reference must name a node of the tree, every {"subAsset": name} one of the model's.
void CheckReferences(const json& value, int nodes, const std::set<std::string>& subAssets) {
    // Searches every object and list at any depth, so an "object" or "subAsset" key counts as a
    // reference wherever it stands in the tree.
    if (value.is_object()) {
        if (auto o = value.find("object"); o != value.end()) {
            // The type test comes first because get would throw on a string. In a tree of 4 nodes,
            // 0 to 3 are accepted.
            if (!o->is_number_integer() || o->get<long long>() < 0 || o->get<long long>() >= nodes) {
                Fail("a reference names node " + o->dump() + " of " + std::to_string(nodes));
            }
        }
        if (auto s = value.find("subAsset");
            s != value.end() && (!s->is_string() || !subAssets.contains(*s))) {
            Fail("a reference names a missing mesh, material or avatar " + s->dump());
        }
        // Goes on into the values of a reference object as well, since they may hold further
        // references.
        for (const auto& [key, v] : value.items()) {
            CheckReferences(v, nodes, subAssets);
        }
    } else if (value.is_array()) {
        for (const auto& v : value) {
            CheckReferences(v, nodes, subAssets);
        }
    }
}

} // namespace

json ModelFile::ToJson() const {
    json out{{"tree", tree}, {"meshes", json::array()}, {"materials", materials}, {"clips", json::array()}};
    for (const Mesh& m : meshes) {
        out["meshes"].push_back({{"name", m.name},
                                 {"vertexCount", m.vertexCount},
                                 {"subMeshCount", m.subMeshCount},
                                 {"subMeshes", json::array()},
                                 {"bounds", {{"center", m.boundsCenter}, {"size", m.boundsSize}}},
                                 {"bindposes", m.bindposes}});
        // Without positions the whole geometry entry is left out, and normals, texture coordinates
        // and joints are dropped with it.
        if (!m.positions.empty()) {
            json& g = out["meshes"].back()["geometry"];
            g = {{"positions", m.positions}, {"triangles", m.triangles}};
            if (!m.normals.empty()) {
                g["normals"] = m.normals;
            }
            if (!m.uv.empty()) {
                g["uv"] = m.uv;
            }
            // Joints and weights are written together, because Parse requires both lists to have
            // four entries per vertex once joints are present.
            if (!m.joints.empty()) {
                g["joints"] = m.joints;
                g["weights"] = m.weights;
            }
        }
        for (const auto& [vertices, triangles] : m.subMeshes) {
            out["meshes"].back()["subMeshes"].push_back({{"vertices", vertices}, {"triangles", triangles}});
        }
    }
    for (const auto& c : clips) {
        json clip{{"name", c.name}, {"length", c.length}, {"loop", c.loop}};
        for (const auto& curve : c.curves) {
            // The first push creates the list, so a clip without curves has no "curves" key at
            // all.
            clip["curves"].push_back(curve.ToJson());
        }
        out["clips"].push_back(std::move(clip));
    }
    if (!avatar.is_null()) {
        out["avatar"] = {{"name", avatarName}, {"avatar", avatar}};
    }
    return out;
}

ModelFile ModelFile::Parse(const json& j) {
    // This must precede j["tree"]: on a const json, operator[] with a missing key is undefined
    // rather than an exception.
    if (!j.is_object() || !j.contains("tree")) {
        Fail("not a packed model");
    }
    ModelFile model;
    model.tree = j["tree"];
    const int nodes = CountNodes(model.tree);
    std::set<std::string> subAssets;
    try {
        for (const auto& m : j.value("meshes", json::array())) {
            Mesh mesh;
            mesh.name = m.at("name").get<std::string>();
            mesh.vertexCount = Whole<int>(m.at("vertexCount"), "a vertex count");
            // An absent count keeps the default of ModelFile's Mesh.
            if (const auto c = m.find("subMeshCount"); c != m.end()) {
                mesh.subMeshCount = Whole<int>(*c, "a sub-mesh count");
            }
            for (const auto& s : m.value("subMeshes", json::array())) {
                mesh.subMeshes.push_back({Whole<int>(s.at("vertices"), "a sub-mesh's vertex count"),
                                          Whole<int>(s.at("triangles"), "a sub-mesh's triangle count")});
            }
            mesh.boundsCenter = m.at("bounds").at("center").get<std::array<float, 3>>();
            mesh.boundsSize = m.at("bounds").at("size").get<std::array<float, 3>>();
            mesh.bindposes = m.value("bindposes", std::vector<std::array<float, 16>>());
            // Whole<int> lets negative numbers through because they are in int's range, so counts
            // need this test of their own.
            if (mesh.vertexCount < 0 || mesh.subMeshCount < 0 ||
                std::ranges::any_of(mesh.subMeshes, [](const auto& s) { return s[0] < 0 || s[1] < 0; })) {
                Fail("mesh " + mesh.name + " has a negative count");
            }
            if (const auto g = m.find("geometry"); g != m.end()) {
                mesh.positions = g->at("positions").get<std::vector<float>>();
                for (const auto& t : g->value("triangles", json::array())) {
                    mesh.triangles.push_back(WholeList<std::uint32_t>(t, "a triangle index"));
                }
                mesh.normals = g->value("normals", std::vector<float>());
                mesh.uv = g->value("uv", std::vector<float>());
                if (const auto joints = g->find("joints"); joints != g->end()) {
                    mesh.joints = WholeList<int>(*joints, "a bone index");
                }
                mesh.weights = g->value("weights", std::vector<float>());
                // One vertex takes three floats; the remainder is tested below, since the division
                // would hide it (73 floats also give 24).
                const size_t n = mesh.positions.size() / 3;
                // Optional lists are either empty or exactly as long as the vertices demand: 24
                // vertices need 72 positions, 72 normals, 48 texture coordinates, and 96 joints
                // with 96 weights. ModelAssets::Build indexes them on that promise.
                const bool sizes =
                    mesh.positions.size() % 3 == 0 &&
                    (mesh.normals.empty() || mesh.normals.size() == n * 3) &&
                    (mesh.uv.empty() || mesh.uv.size() == n * 2) &&
                    (mesh.joints.empty() || (mesh.joints.size() == n * 4 && mesh.weights.size() == n * 4));
                if (!sizes) {
                    Fail("mesh " + mesh.name + " has vertex lists of different lengths");
                }
                // Each list must hold whole triangles, and with 24 vertices the highest index
                // allowed is 23. Without any positions, only empty lists pass.
                for (const auto& t : mesh.triangles) {
                    if (t.size() % 3 != 0 ||
                        std::ranges::any_of(t, [&](std::uint32_t i) { return i >= n; })) {
                        Fail("mesh " + mesh.name + " has a triangle index past its vertices");
                    }
                }
                // With 20 bind poses the indexes 0 to 19 are accepted; with none, max(0, 1) still
                // allows index 0. The negative test comes before the cast to size_t.
                if (std::ranges::any_of(mesh.joints, [&](int j) {
                        return j < 0 || static_cast<size_t>(j) >= std::max<size_t>(mesh.bindposes.size(), 1);
                    })) {
                    Fail("mesh " + mesh.name + " has a bone index past its bind poses");
                }
            }
            // The name is recorded before the mesh is moved away, which may leave it empty.
            subAssets.insert(mesh.name);
            model.meshes.push_back(std::move(mesh));
        }
        model.materials = j.value("materials", std::vector<std::string>());
    } catch (const json::exception& e) {
        // Missing keys and wrong types reach this point as json exceptions. Fail throws
        // std::runtime_error, which is not one of them, so its own messages pass through
        // unwrapped.
        Fail(std::string("a mesh entry is malformed: ") + e.what());
    }
    subAssets.insert(model.materials.begin(), model.materials.end());
    // Clip names are not added to the set, so a "subAsset" reference cannot be satisfied by a clip
    // alone.
    for (const auto& c : j.value("clips", json::array())) {
        model.clips.push_back(AnimatorControllerFile::ParseClip(c));
    }
    if (const auto a = j.find("avatar"); a != j.end()) {
        // The order matters: each key is looked up only after the entry is known to be an object
        // that has it.
        if (!a->is_object() || !a->contains("name") || !(*a)["name"].is_string() || !a->contains("avatar")) {
            Fail("the avatar entry is malformed");
        }
        model.avatarName = (*a)["name"].get<std::string>();
        model.avatar = (*a)["avatar"];
        subAssets.insert(model.avatarName);
    }
    // Runs last because it needs the node count and the complete set of names, the avatar's
    // included.
    CheckReferences(model.tree, nodes, subAssets);
    return model;
}

} // namespace Engine
