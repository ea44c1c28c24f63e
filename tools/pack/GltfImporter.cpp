/*
 * Converts a glTF model into the engine's model file: sub-asset names, animation clips, an
 * optional avatar, meshes and a JSON template of the object tree. The public Import loads the
 * bytes through tinygltf with restricted file callbacks, then hands the model to an Importer for a
 * single Run. Number has to run before clips, avatar and tree are made, because they look up
 * object indices, parents and unique names in the tables it fills. Vertex, index and key data are
 * read through Ints or Floats, which go through Packed and Elements for the bounds checks. X is
 * mirrored throughout, so positions, rotations, bind poses and curves must keep the same signs.
 */
#include "tools/pack/GltfImporter.h"

#include "engine/assets/Avatar.h"
#include "engine/assets/JsonNesting.h"
#include "engine/core/AsciiCase.h"
#include "foundation/PathGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <tiny_gltf.h>

namespace Tools {

namespace {

using json = nlohmann::json;

// The deepest node the packed tree can hold: each template object takes two levels of JSON nesting, below
// the model's own two and above a component's five.
constexpr int kMaxNodeDepth = (Engine::JsonNesting::kMaxDepth - 8) / 2;
// The longest path of an animated node or a bone: each curve stores its own.
constexpr size_t kMaxPathBytes = 65536;
// The most elements of an accessor without a buffer view (zeros under its sparse values).
constexpr size_t kMaxViewlessElements = size_t{1} << 24;

// Textures are not imported; their image data need not be decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // True tells tinygltf that the image was handled; false would make the whole load fail.
    return true;
}

bool ConfinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    // External buffers and images are read only from the model's own folder and below.
    std::error_code ec;
    // Both paths are made absolute before they are compared, so a relative model path and a
    // relative buffer path are judged on the same footing.
    const auto path = std::filesystem::absolute(file, ec);
    const auto root = std::filesystem::absolute(*static_cast<const std::filesystem::path*>(folder), ec);
    if (ec || !Quern::PathGuard::Confine(path, {root})) {
        // The error string may be null, so the message is added only when there is one.
        if (err) {
            *err += "external file outside the model's folder: " + file + "\n";
        }
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, file, nullptr);
}

// Fills the write slot of the file callbacks. Importing has no need to write through tinygltf, so
// a call is answered with an error.
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) {
        *err += "writing is not allowed\n";
    }
    return false;
}

// The triangles a primitive of `mode` draws from `corners` vertices (indexed or not); points and lines
// draw none.
int Triangles(int mode, size_t corners) {
    // MeshFor rejects corner counts above the int range before calling this, so the cast keeps the
    // value. Seven corners give 7 / 3 = 2 triangles as a list and 7 - 2 = 5 as a strip or fan; one
    // corner in a strip gives 0, not -1.
    const auto n = static_cast<int>(corners);
    switch (mode) {
    case TINYGLTF_MODE_TRIANGLES:
    // -1 is tinygltf's value for a mode that was not set, treated as glTF's default of triangles.
    case -1:
        return n / 3;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
    case TINYGLTF_MODE_TRIANGLE_FAN:
        return std::max(0, n - 2);
    default:
        return 0;
    }
}

// Names made unique in one scope by " (1)", " (2)", ...; each name resumes its count where it stopped, so
// n equal names cost n steps.
class UniqueNames {
public:
    // "Arm", "Arm", "Arm (1)" come out as "Arm", "Arm (1)", "Arm (1) (1)": a generated name takes
    // up its place just like a given one, so a later node with that very name has to move on.
    std::string Take(const std::string& base) {
        std::string name = base;
        int& suffix = next[base];
        // The insert both tests and reserves the name, so the loop ends with the result already
        // recorded as used.
        while (!used.insert(name).second) {
            name = base + " (" + std::to_string(++suffix) + ")";
        }
        return name;
    }

private:
    std::set<std::string> used;
    std::map<std::string, int> next;
};

// One conversion of one loaded model. It keeps a reference to the model, which must outlive it,
// and Run moves the result out of the object at the end, so an importer is good for a single Run.
class Importer {
public:
    Importer(const tinygltf::Model& m, std::string path, std::string rootName)
        : model(m), assetPath(std::move(path)), root(std::move(rootName)) {}

    Engine::ModelFile Run() {
        // Each glTF material gets one entry at the same index, even an unnamed one, because
        // NodeJson later turns a primitive's material index straight into a name from this list.
        for (size_t i = 0; i < model.materials.size(); ++i) {
            out.materials.push_back(Unique(model.materials[i].name, "Material " + std::to_string(i)));
        }
        // A negative default scene means none was named, and the first scene is taken. A model
        // with no scenes at all leaves the roots empty, and the template is then its root object
        // alone.
        const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        std::vector<int> roots;
        if (!model.scenes.empty()) {
            roots = model.scenes.at(Check(sceneIndex, model.scenes.size(), "scene")).nodes;
        }
        // Must come before the animations and the avatar: until the nodes are numbered, none of
        // them counts as being in the scene.
        Number(roots);
        for (size_t i = 0; i < model.animations.size(); ++i) {
            Engine::AnimatorControllerFile::Clip clip;
            clip.name = Unique(model.animations[i].name, "Animation " + std::to_string(i));
            // The length is computed before the curves on purpose, since AnimationLength also
            // checks the sampler indices that Curves then uses unchecked.
            clip.length = AnimationLength(model.animations[i]);
            clip.curves = Curves(model.animations[i], clip.name);
            out.clips.push_back(std::move(clip));
        }
        out.tree = Node(root);
        json animator = json::object();
        // Without the needed bones Avatar returns null. The root still gets its Animator, only
        // with no avatar field.
        if (json avatar = Avatar(); !avatar.is_null()) {
            out.avatarName = Unique(root + "Avatar", root + "Avatar");
            out.avatar = std::move(avatar);
            animator["avatar"] = Ref(out.avatarName);
        }
        out.tree["components"].push_back({{"type", "Animator"}, {"fields", animator}});
        // The meshes are made during this step, when a node first uses them, so a mesh no scene
        // node refers to is never added.
        BuildTree(roots);
        return std::move(out);
    }

private:
    // The sign is tested before the cast, as a negative index would otherwise turn into a huge
    // unsigned one. The index is returned so that the check can stand inside the expression using
    // it.
    static int Check(int index, size_t size, std::string_view what) {
        if (index < 0 || static_cast<size_t>(index) >= size) {
            throw std::runtime_error(std::string(what) + " index " + std::to_string(index) +
                                     " is out of range");
        }
        return index;
    }

    // Materials, clips, the avatar and meshes share one set of names, because a reference holds
    // only the asset path and a sub-asset name. A material and a mesh both called "Body" become
    // "Body" and "Body (1)"; the material keeps the plain name because it is named first.
    std::string Unique(const std::string& name, const std::string& fallback) {
        return used.Take(name.empty() ? fallback : name);
    }

    static std::string NodeName(const tinygltf::Node& n, int index) {
        return n.name.empty() ? "Node " + std::to_string(index) : n.name;
    }

    // Depth-first object indices of the template (the root is 0, then the nodes in the order they are
    // built), each node's parent and its name in the tree, made unique among its siblings so that a path
    // names one node. Walked with a stack of its own; no path is stored.
    void Number(const std::vector<int>& roots) {
        // -1 marks a node the walk has not reached, and it stays on nodes outside the chosen
        // scene. InScene and the duplicate test below both depend on it.
        objectIndex.assign(model.nodes.size(), -1);
        parentOf.assign(model.nodes.size(), -1);
        treeName.assign(model.nodes.size(), std::string());
        struct Visit {
            int node, parent, depth;
        };
        std::vector<Visit> pending;
        // Pushed in reverse because the stack gives back the last entry first: roots 3 and 5 are
        // pushed as 5, 3 and visited as 3, 5.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            pending.push_back({*it, -1, 1});
        }
        // One name scope for each parent, with -1 for the scene roots, so equal names under
        // different parents need no suffix.
        std::map<int, UniqueNames> siblingNames;
        // Starts at 1 because object 0 is the template's own root, which has no glTF node.
        int next = 1;
        while (!pending.empty()) {
            const Visit v = pending.back();
            pending.pop_back();
            const int node = Check(v.node, model.nodes.size(), "node");
            // A node with two parents and a cycle both show up here as a second visit. Since no
            // node is numbered twice, the walk is certain to end.
            if (objectIndex[static_cast<size_t>(node)] >= 0) {
                throw std::runtime_error("node " + std::to_string(node) + " appears twice in the scene tree");
            }
            // Scene roots count as depth 1. The test comes before the children are pushed, so a
            // chain that is too deep is given up at the first node past the limit.
            if (v.depth > kMaxNodeDepth) {
                throw std::runtime_error("node " + std::to_string(node) + " is nested deeper than " +
                                         std::to_string(kMaxNodeDepth) + " levels");
            }
            objectIndex[static_cast<size_t>(node)] = next++;
            parentOf[static_cast<size_t>(node)] = v.parent;
            treeName[static_cast<size_t>(node)] =
                siblingNames[v.parent].Take(NodeName(model.nodes[static_cast<size_t>(node)], node));
            const auto& children = model.nodes[static_cast<size_t>(node)].children;
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                pending.push_back({*it, node, v.depth + 1});
            }
        }
    }

    // The node's path below the model's root, as the engine finds it: tree names joined by "/", each with
    // "\" and "/" escaped by a backslash.
    std::string PathOf(int node) const {
        // The parents are followed upwards until -1 and the chain is then read backwards. A node
        // named "a/b" under "Arm" gives "Arm/a\/b", so the slash inside the name can't be taken
        // for a level.
        std::vector<int> chain;
        for (int n = node; n >= 0; n = parentOf[static_cast<size_t>(n)]) {
            chain.push_back(n);
        }
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!path.empty()) {
                path += '/';
            }
            for (char c : treeName[static_cast<size_t>(*it)]) {
                if (c == '/' || c == '\\') {
                    path += '\\';
                }
                path += c;
            }
            // Tested after each name rather than at the end, so a very long path is dropped while
            // it is still growing.
            if (path.size() > kMaxPathBytes) {
                throw std::runtime_error("node " + std::to_string(node) + ": its path is longer than " +
                                         std::to_string(kMaxPathBytes) + " bytes");
            }
        }
        return path;
    }

    // Accepts any integer, -1 and indices past the end included, so callers may pass an index
    // straight from the file.
    bool InScene(int node) const {
        return node >= 0 && static_cast<size_t>(node) < objectIndex.size() &&
               objectIndex[static_cast<size_t>(node)] >= 0;
    }

    // Each channel of a node in the scene as a curve on its path; morph-target weights are not modelled.
    std::vector<Engine::ClipCurve> Curves(const tinygltf::Animation& animation,
                                          const std::string& clip) const {
        using Curve = Engine::ClipCurve;
        std::vector<Curve> curves;
        for (const auto& channel : animation.channels) {
            // A target outside the chosen scene has no object in the template, so its channel is
            // left out instead of failing the import.
            if (!InScene(channel.target_node) || channel.target_path == "weights") {
                continue;
            }
            const auto& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
            Curve curve;
            curve.path = PathOf(channel.target_node);
            if (channel.target_path == "translation") {
                curve.property = Curve::Property::Position;
            } else if (channel.target_path == "rotation") {
                curve.property = Curve::Property::Rotation;
            } else if (channel.target_path == "scale") {
                curve.property = Curve::Property::Scale;
            } else {
                throw std::runtime_error("animation " + clip + ": unknown channel path '" +
                                         channel.target_path + "'");
            }
            // A value other than these two names is treated as linear, which is also glTF's
            // default.
            curve.interpolation = sampler.interpolation == "STEP"          ? Curve::Interpolation::Step
                                  : sampler.interpolation == "CUBICSPLINE" ? Curve::Interpolation::Cubic
                                                                           : Curve::Interpolation::Linear;
            // The component count depends on the property, so the property has to be set first.
            // Floats then rejects an output accessor with a different number of components.
            const int n = curve.Components();
            curve.times = Floats(sampler.input, 1);
            curve.values = Floats(sampler.output, n);
            // A cubic key stores an in-tangent, a value and an out-tangent. Five cubic keys of a
            // four-component rotation therefore need 5 * 3 * 4 = 60 floats, against 20 for linear
            // or step.
            const size_t perKey =
                static_cast<size_t>(curve.interpolation == Curve::Interpolation::Cubic ? 3 : 1);
            if (curve.values.size() != curve.times.size() * perKey * static_cast<size_t>(n)) {
                throw std::runtime_error("animation " + clip +
                                         ": a sampler's output count does not match its input");
            }
            // Mirrored X: positions negate x, rotations y and z; tangents mirror like their values.
            for (size_t v = 0; v < curve.values.size(); v += static_cast<size_t>(n)) {
                // The loop steps by one element, so the tangents of cubic keys are visited as
                // well. Scale has no branch because a factor along an axis is the same after
                // mirroring.
                if (curve.property == Curve::Property::Position) {
                    curve.values[v] = -curve.values[v];
                } else if (curve.property == Curve::Property::Rotation) {
                    curve.values[v + 1] = -curve.values[v + 1];
                    curve.values[v + 2] = -curve.values[v + 2];
                }
            }
            // The engine's own reader checks the key order and the counts once more.
            curves.push_back(Curve::Parse(curve.ToJson(), "animation " + clip));
        }
        return curves;
    }

    // A humanoid avatar when nodes are named after the human bones ("Hips", or "rig:Hips"), Hips and Head
    // among them; null otherwise.
    json Avatar() const {
        json bones = json::object();
        for (int node = 0; node < static_cast<int>(model.nodes.size()); ++node) {
            if (!InScene(node)) {
                continue;
            }
            std::string name = NodeName(model.nodes[static_cast<size_t>(node)], node);
            // Keeps what follows the last colon: "a:rig:Hips" gives "Hips", and a name without a
            // colon is kept whole.
            name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
            for (int b = 0; b < static_cast<int>(Engine::HumanBodyBones::LastBone); ++b) {
                const std::string_view bone =
                    Engine::Avatar::BoneName(static_cast<Engine::HumanBodyBones>(b));
                // The comparison ignores case, and the first match in glTF node order wins. With
                // "Hips" at node 2 and "rig:hips" at node 7, the bone goes to node 2.
                if (Engine::AsciiCase::Equal(name, bone) && !bones.contains(bone)) {
                    bones[std::string(bone)] = PathOf(node);
                }
            }
        }
        // The keys are tested in the spelling BoneName gives, not in the node's own, so "hips" in
        // the file passes.
        if (!bones.contains("Hips") || !bones.contains("Head")) {
            return nullptr;
        }
        return {{"humanoid", true}, {"bones", bones}};
    }

    static json Node(const std::string& name) {
        // Both lists start as real arrays even when they stay empty: BuildTree takes the children
        // with get_ref, which throws for a value of another type.
        return {{"name", name}, {"components", json::array()}, {"children", json::array()}};
    }

    json Ref(const std::string& subAsset) const { return {{"asset", assetPath}, {"subAsset", subAsset}}; }

    // The result names the template object's index, not the glTF node index. As Number has already
    // covered the whole scene, a joint may be referred to before BuildTree has made its object.
    json TransformRef(int node) const {
        if (!InScene(Check(node, model.nodes.size(), "joint node"))) {
            throw std::runtime_error("joint node " + std::to_string(node) + " is not in the scene");
        }
        return {{"object", objectIndex[static_cast<size_t>(node)]}, {"component", "Transform"}};
    }

    // One primitive's vertices and triangles appended to the mesh's geometry, X mirrored (which turns glTF's
    // counter-clockwise front faces into the engine's clockwise ones) and texture rows counted from the
    // bottom.
    void AddGeometry(const tinygltf::Primitive& p, size_t count, Engine::ModelFile::Mesh& mesh,
                     size_t& corners) const {
        // The vertices already in the mesh, counted before this primitive's are added. Its indices
        // start from zero in the file and are shifted by this: after a primitive of 100 vertices,
        // index 2 is stored as 102.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size() / 3);
        // The vertex count comes from this same accessor, so the positions need no size check of
        // the kind the other attributes get.
        const std::vector<float> positions = Floats(p.attributes.at("POSITION"), 3);
        // Every attribute holds one element a vertex.
        const auto sized = [&](auto values, int accessor, const char* name, size_t components) {
            if (values.size() != count * components) {
                throw std::runtime_error("accessor " + std::to_string(accessor) + " (" + name + ") holds " +
                                         std::to_string(values.size() / components) + " elements for the " +
                                         std::to_string(count) + " vertices of mesh " + mesh.name);
            }
            return values;
        };
        for (size_t i = 0; i < count; ++i) {
            mesh.positions.insert(mesh.positions.end(),
                                  {-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]});
        }
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        // Entered also when only an earlier primitive had normals, so that the array is either
        // empty or covers each vertex. If 4 vertices without normals are followed by 3 with them,
        // 12 zeros are filled in first and 9 real values follow.
        if (const int n = attribute("NORMAL"); n >= 0 || !mesh.normals.empty()) {
            const std::vector<float> normals =
                n >= 0 ? sized(Floats(n, 3), n, "NORMAL", 3) : std::vector<float>(count * 3, 0.0f);
            mesh.normals.resize(static_cast<size_t>(base) * 3, 0.0f); // earlier primitives had none
            for (size_t i = 0; i < count; ++i) {
                mesh.normals.insert(mesh.normals.end(),
                                    {-normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]});
            }
        }
        if (const int t = attribute("TEXCOORD_0"); t >= 0 || !mesh.uv.empty()) {
            const std::vector<float> uv =
                t >= 0 ? sized(Floats(t, 2), t, "TEXCOORD_0", 2) : std::vector<float>(count * 2, 0.0f);
            mesh.uv.resize(static_cast<size_t>(base) * 2, 0.0f);
            for (size_t i = 0; i < count; ++i) {
                // The V coordinate is turned over to count from the bottom: 0.25 becomes 0.75.
                // Padded vertices pass through here too when the array is already in use, so they
                // end up at (0, 1).
                mesh.uv.insert(mesh.uv.end(), {uv[i * 2], 1 - uv[i * 2 + 1]});
            }
        }
        const int j = attribute("JOINTS_0"), w = attribute("WEIGHTS_0");
        // Joints and weights are taken only as a pair; one without the other is treated as
        // missing. Vertices without the pair get joint 0 with weight 0 once another primitive of
        // the mesh has skinning.
        if ((j >= 0 && w >= 0) || !mesh.joints.empty()) {
            const std::vector<std::uint32_t> joints = j >= 0 && w >= 0
                                                          ? sized(Ints(j, 4), j, "JOINTS_0", 4)
                                                          : std::vector<std::uint32_t>(count * 4, 0);
            const std::vector<float> weights = j >= 0 && w >= 0 ? sized(Floats(w, 4), w, "WEIGHTS_0", 4)
                                                                : std::vector<float>(count * 4, 0.0f);
            mesh.joints.resize(static_cast<size_t>(base) * 4, 0);
            mesh.weights.resize(static_cast<size_t>(base) * 4, 0.0f);
            for (size_t i = 0; i < count * 4; ++i) {
                mesh.joints.push_back(static_cast<int>(joints[i]));
                mesh.weights.push_back(weights[i]);
            }
        }
        // Indices are checked whatever the mode; only triangle lists are kept.
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            indices = Ints(p.indices, 1);
            for (std::uint32_t index : indices) {
                // Compared with the primitive's own vertex count before the shift by base, so an
                // index can't reach into the vertices of another primitive.
                if (index >= count) {
                    throw std::runtime_error("accessor " + std::to_string(p.indices) +
                                             " (indices) holds index " + std::to_string(index) +
                                             " past the " + std::to_string(count) + " vertices of mesh " +
                                             mesh.name);
                }
            }
        } else {
            // Without an index accessor the vertices are drawn in order, so the indices are simply
            // 0 to count - 1.
            indices.resize(count);
            for (size_t i = 0; i < count; ++i) {
                indices[i] = static_cast<std::uint32_t>(i);
            }
        }
        std::vector<std::uint32_t> triangles;
        if (p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1) {
            // Leftover indices at the end form no triangle: seven indices give two triangles and
            // the last one is dropped.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                for (size_t k = 0; k < 3; ++k) {
                    triangles.push_back(base + indices[i + k]);
                }
            }
        }
        // The full index count goes back to the caller whatever the mode, so Triangles can count
        // strips and fans although no triangles are stored for them.
        corners = indices.size();
        // Exactly one list is added for each primitive, an empty one if need be, so list, sub-mesh
        // and material stay at the same position.
        mesh.triangles.push_back(std::move(triangles));
    }

    // The start of `count` elements of `element` bytes, `stride` apart, from `byteOffset` in buffer view
    // `viewIndex`, checked against the view and its buffer without wrapping.
    const unsigned char* Elements(int viewIndex, size_t byteOffset, size_t stride, size_t element,
                                  size_t count, const std::string& what) const {
        const auto& view =
            model.bufferViews.at(Check(viewIndex, model.bufferViews.size(), what + ": buffer view"));
        const auto& buffer = model.buffers.at(Check(view.buffer, model.buffers.size(), what + ": buffer"));
        // The length is compared with what remains after the offset instead of adding the two, as
        // the sum could wrap round and pass.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
            throw std::runtime_error(what + ": buffer view " + std::to_string(viewIndex) +
                                     " reaches past its buffer");
        }
        // Elements may not overlap. As an element has at least one byte, this also keeps the
        // division below from dividing by zero.
        if (stride < element) {
            throw std::runtime_error(what + ": byteStride " + std::to_string(stride) +
                                     " is smaller than an element");
        }
        const size_t room = view.byteLength;
        // Only the last element's start and size matter. In a view of 100 bytes with offset 4,
        // element 12 and stride 16, (100 - 4 - 12) / 16 = 5, so six elements fit; the sixth starts
        // at 84 and ends at 96. Multiplying count by stride instead could overflow.
        if (count > 0 && (byteOffset > room || room - byteOffset < element ||
                          (count - 1) > (room - byteOffset - element) / stride)) {
            throw std::runtime_error(what + ": " + std::to_string(count) + " elements from byteOffset " +
                                     std::to_string(byteOffset) + " reach past buffer view " +
                                     std::to_string(viewIndex));
        }
        return buffer.data.data() + view.byteOffset + byteOffset;
    }

    // The accessor's elements of `components` components of `size` bytes, packed, with its sparse
    // substitutions applied.
    std::vector<unsigned char> Packed(int index, int components, size_t size) const {
        const auto& a = model.accessors.at(Check(index, model.accessors.size(), "accessor"));
        const std::string what = "accessor " + std::to_string(index);
        // The accessor must have exactly the shape asked for, so callers can step through the
        // result by a fixed number of components.
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components) {
            throw std::runtime_error(what + " does not hold " + std::to_string(components) +
                                     " components an element");
        }
        const size_t element = size * static_cast<size_t>(components);
        std::vector<unsigned char> out;
        if (a.bufferView >= 0) {
            const auto& view =
                model.bufferViews.at(Check(a.bufferView, model.bufferViews.size(), what + ": buffer view"));
            // A stride of 0 means tightly packed. With interleaved data of stride 32 and element
            // 12, the elements at 0, 32 and 64 are copied to 0, 12 and 24.
            const size_t stride = view.byteStride != 0 ? view.byteStride : element;
            const unsigned char* at = Elements(a.bufferView, a.byteOffset, stride, element, a.count, what);
            // Sized only after Elements has shown that the view really holds that many elements,
            // so a false count fails before any memory is taken for it.
            out.resize(a.count * element);
            for (size_t i = 0; i < a.count; ++i) {
                std::memcpy(out.data() + i * element, at + i * stride, element);
            }
        } else if (a.sparse.isSparse && a.count <= kMaxViewlessElements) {
            out.assign(a.count * element, 0); // zeros, then the sparse values
        } else {
            throw std::runtime_error(what + " has no buffer view");
        }
        if (!a.sparse.isSparse) {
            return out;
        }
        const auto& sparse = a.sparse;
        const size_t indexSize = IntegerSize(sparse.indices.componentType);
        // At least one and at most as many substitutions as there are elements; the lower limit
        // also makes the cast to size_t further down keep its value.
        if (sparse.count < 1 || static_cast<size_t>(sparse.count) > a.count) {
            throw std::runtime_error(what + ": sparse count " + std::to_string(sparse.count) +
                                     " is out of range");
        }
        if (indexSize == 0) {
            throw std::runtime_error(what + ": sparse indices are not unsigned integers");
        }
        if (sparse.indices.byteOffset < 0 || sparse.values.byteOffset < 0) {
            throw std::runtime_error(what + ": sparse byteOffset is negative");
        }
        const auto count = static_cast<size_t>(sparse.count);
        const unsigned char* indices =
            Elements(sparse.indices.bufferView, static_cast<size_t>(sparse.indices.byteOffset), indexSize,
                     indexSize, count, what + " sparse indices");
        const unsigned char* values =
            Elements(sparse.values.bufferView, static_cast<size_t>(sparse.values.byteOffset), element,
                     element, count, what + " sparse values");
        for (size_t k = 0; k < count; ++k) {
            std::uint32_t target = 0;
            // The target starts at zero and only the low bytes are filled, so the two bytes 05 01
            // read as 0x0105 = 261.
            std::memcpy(&target, indices + k * indexSize, indexSize); // little-endian, as glTF is
            std::uint32_t previous = 0;
            if (k > 0) {
                std::memcpy(&previous, indices + (k - 1) * indexSize, indexSize);
            }
            // Indices must rise strictly, so no element is replaced twice: 2, 5, 5 fails at the
            // third. The range test also protects the copy below, which writes straight into the
            // output.
            if (target >= a.count || (k > 0 && target <= previous)) {
                throw std::runtime_error(what + ": sparse index " + std::to_string(target) +
                                         " is out of range or out of order");
            }
            std::memcpy(out.data() + target * element, values + k * element, element);
        }
        return out;
    }

    // The byte size of an unsigned integer component type; 0 for any other.
    static size_t IntegerSize(int componentType) {
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return 4;
        default:
            return 0;
        }
    }

    // The accessor's unsigned integers (bytes, shorts or ints).
    std::vector<std::uint32_t> Ints(int index, int components) const {
        const auto& a = model.accessors.at(Check(index, model.accessors.size(), "accessor"));
        const size_t size = IntegerSize(a.componentType);
        if (size == 0) {
            throw std::runtime_error("accessor " + std::to_string(index) + " is not of unsigned integers");
        }
        const std::vector<unsigned char> bytes = Packed(index, components, size);
        // The bytes are already packed, so dividing by the component size gives elements times
        // components. Each value starts at zero, and a one-byte or two-byte integer fills only its
        // low end.
        std::vector<std::uint32_t> values(bytes.size() / size);
        for (size_t i = 0; i < values.size(); ++i) {
            std::memcpy(&values[i], bytes.data() + i * size, size); // little-endian, as glTF is
        }
        return values;
    }

    // The accessor's floats.
    std::vector<float> Floats(int index, int components) const {
        const auto& a = model.accessors.at(Check(index, model.accessors.size(), "accessor"));
        // Only real floats are accepted. Normalized bytes or shorts, which glTF allows for texture
        // coordinates and weights, are rejected here rather than converted.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            throw std::runtime_error("accessor " + std::to_string(index) + " is not of floats");
        }
        const std::vector<unsigned char> bytes = Packed(index, components, sizeof(float));
        std::vector<float> values(bytes.size() / sizeof(float));
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty()) {
            std::memcpy(values.data(), bytes.data(), bytes.size());
        }
        return values;
    }

    float AnimationLength(const tinygltf::Animation& animation) const {
        float length = 0;
        // The latest key of any sampler sets the length, including samplers whose channels Curves
        // leaves out. An animation without keys has length 0.
        for (const auto& sampler : animation.samplers) {
            for (float t : Floats(sampler.input, 1)) {
                length = std::max(length, t);
            }
        }
        // These checks don't affect the length. They cover every channel, so a bad index fails the
        // import even on a channel that Curves would skip.
        for (const auto& channel : animation.channels) {
            Check(channel.sampler, animation.samplers.size(), "animation sampler");
            Check(channel.target_node, model.nodes.size(), "animation target node");
        }
        return length;
    }

    // Mirrors X: the engine's axes are left-handed.
    static void Place(const tinygltf::Node& n, json& node) {
        // The identity transform; a part the node leaves out keeps these values.
        std::array<double, 3> t{0, 0, 0}, s{1, 1, 1};
        std::array<double, 4> r{0, 0, 0, 1};
        if (n.matrix.size() == 16) {
            const auto& m = n.matrix; // column-major
            t = {m[12], m[13], m[14]};
            // Each column's length is the scale on that axis: a column (0, 3, 4) gives 5.
            for (int c = 0; c < 3; ++c) {
                s[c] = std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] +
                                 m[c * 4 + 2] * m[c * 4 + 2]);
            }
            // Dividing by the scale leaves the pure rotation. A column of length zero yields zeros
            // instead of a division by zero.
            auto e = [&](int row, int col) { return s[col] != 0 ? m[col * 4 + row] / s[col] : 0.0; };
            const double trace = e(0, 0) + e(1, 1) + e(2, 2);
            // Each branch takes its root from a quantity that is large in that case, which keeps
            // the divisor well away from zero. For the identity the trace is 3, so k = 0.5 / 2 =
            // 0.25 and w = 0.25 / 0.25 = 1. For a half turn about Y the diagonal is -1, 1, -1, the
            // third branch is taken, and k = 4 gives (0, 1, 0, 0).
            if (trace > 0) {
                const double k = 0.5 / std::sqrt(trace + 1);
                r = {(e(2, 1) - e(1, 2)) * k, (e(0, 2) - e(2, 0)) * k, (e(1, 0) - e(0, 1)) * k, 0.25 / k};
            } else if (e(0, 0) > e(1, 1) && e(0, 0) > e(2, 2)) {
                const double k = 2 * std::sqrt(1 + e(0, 0) - e(1, 1) - e(2, 2));
                r = {0.25 * k, (e(0, 1) + e(1, 0)) / k, (e(0, 2) + e(2, 0)) / k, (e(2, 1) - e(1, 2)) / k};
            } else if (e(1, 1) > e(2, 2)) {
                const double k = 2 * std::sqrt(1 + e(1, 1) - e(0, 0) - e(2, 2));
                r = {(e(0, 1) + e(1, 0)) / k, 0.25 * k, (e(1, 2) + e(2, 1)) / k, (e(0, 2) - e(2, 0)) / k};
            } else {
                const double k = 2 * std::sqrt(1 + e(2, 2) - e(0, 0) - e(1, 1));
                r = {(e(0, 2) + e(2, 0)) / k, (e(1, 2) + e(2, 1)) / k, 0.25 * k, (e(1, 0) - e(0, 1)) / k};
            }
        } else {
            // tinygltf leaves a list empty when the node doesn't state it, so the copied count is
            // then zero and the default stands.
            std::copy_n(n.translation.begin(), std::min<size_t>(3, n.translation.size()), t.begin());
            std::copy_n(n.rotation.begin(), std::min<size_t>(4, n.rotation.size()), r.begin());
            std::copy_n(n.scale.begin(), std::min<size_t>(3, n.scale.size()), s.begin());
        }
        // The signs must match those in Curves, or an animated node would jump away from its rest
        // pose when a clip starts. Scale is not affected by the mirror.
        node["position"] = {-t[0], t[1], t[2]};
        node["rotation"] = {r[0], -r[1], -r[2], r[3]};
        node["scale"] = {s[0], s[1], s[2]};
    }

    // The mesh entry for a glTF mesh (with the bind poses of `skin`, or none), made on first use.
    const Engine::ModelFile::Mesh& MeshFor(int meshIndex, int skin) {
        // The skin is part of the key because bind poses are stored in the mesh. One glTF mesh
        // used with two skins gives two entries, the second with a suffixed name; two nodes with
        // the same pair share one.
        auto key = std::make_pair(meshIndex, skin);
        if (auto it = meshByUse.find(key); it != meshByUse.end()) {
            // The reference points into out.meshes and holds only until another mesh is added.
            // NodeJson finishes with it before the next node is built.
            return out.meshes[it->second];
        }
        const auto& gm = model.meshes[static_cast<size_t>(meshIndex)];
        Engine::ModelFile::Mesh mesh;
        mesh.name = Unique(gm.name, "Mesh " + std::to_string(meshIndex));
        mesh.subMeshCount = static_cast<int>(gm.primitives.size());
        std::array<double, 3> lo{}, hi{};
        bool any = false;
        for (const auto& p : gm.primitives) {
            if (p.material >= 0) {
                Check(p.material, model.materials.size(), "material");
            }
            auto pos = p.attributes.find("POSITION");
            // A primitive without positions still takes its place with an empty sub-mesh and an
            // empty triangle list, so later primitives keep the right material.
            if (pos == p.attributes.end()) {
                mesh.subMeshes.push_back({0, 0});
                mesh.triangles.emplace_back();
                continue;
            }
            const auto& a = model.accessors.at(Check(pos->second, model.accessors.size(), "accessor"));
            // The bounds come from the accessor's stated minimum and maximum, which glTF requires
            // for positions, and not from the vertices.
            if (a.minValues.size() != 3 || a.maxValues.size() != 3) {
                throw std::runtime_error("the positions of mesh " + mesh.name + " have no bounds");
            }
            size_t corners = 0;
            AddGeometry(p, a.count, mesh, corners);
            // The limit is written as a subtraction so that adding to vertexCount below can't
            // overflow an int.
            if (a.count > static_cast<size_t>(std::numeric_limits<int>::max() - mesh.vertexCount) ||
                corners > static_cast<size_t>(std::numeric_limits<int>::max())) {
                throw std::runtime_error("mesh " + mesh.name + " has too many vertices or indices");
            }
            mesh.vertexCount += static_cast<int>(a.count);
            mesh.subMeshes.push_back({static_cast<int>(a.count), Triangles(p.mode, corners)});
            // Mirrored X swaps the ends of the X range.
            const std::array<double, 3> pmin{-a.maxValues[0], a.minValues[1], a.minValues[2]};
            const std::array<double, 3> pmax{-a.minValues[0], a.maxValues[1], a.maxValues[2]};
            for (int i = 0; i < 3; ++i) {
                // The first primitive with positions sets the range outright. Starting from the
                // zeros instead would stretch a mesh that spans 5 to 7 into one from 0 to 7.
                lo[i] = any ? std::min(lo[i], pmin[i]) : pmin[i];
                hi[i] = any ? std::max(hi[i], pmax[i]) : pmax[i];
            }
            any = true;
        }
        for (int i = 0; i < 3; ++i) {
            // A range of 5 to 7 gives center 6 and size 2. A mesh without any positions keeps zero
            // bounds.
            mesh.boundsCenter[i] = static_cast<float>((lo[i] + hi[i]) / 2);
            mesh.boundsSize[i] = static_cast<float>(hi[i] - lo[i]);
        }
        if (skin >= 0) {
            const auto& s = model.skins[static_cast<size_t>(skin)];
            std::vector<float> matrices;
            // glTF lets a skin leave these matrices out; each joint then keeps the identity set
            // below.
            if (s.inverseBindMatrices >= 0) {
                matrices = Floats(s.inverseBindMatrices, 16);
                if (matrices.size() < s.joints.size() * 16) {
                    throw std::runtime_error("skin " + std::to_string(skin) + ": accessor " +
                                             std::to_string(s.inverseBindMatrices) + " holds " +
                                             std::to_string(matrices.size() / 16) +
                                             " inverse bind matrices for " + std::to_string(s.joints.size()) +
                                             " joints");
                }
            }
            // Bind poses follow the order of the skin's joints, the same order in which NodeJson
            // lists the bones, so entry j of both belongs to the same joint.
            for (size_t j = 0; j < s.joints.size(); ++j) {
                // Column-major to row-major, mirrored on X on both sides.
                std::array<float, 16> bind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                if (j * 16 + 16 <= matrices.size()) {
                    for (int row = 0; row < 4; ++row) {
                        for (int col = 0; col < 4; ++col) {
                            // Entries in the first row or first column change sign, but not the
                            // corner they share, where the two mirrors cancel out. An X
                            // translation of 2 is read from source index 3 * 4 + 0 = 12 and stored
                            // at row 0, column 3 as -2.
                            const float sign = ((row == 0) != (col == 0)) ? -1.0f : 1.0f;
                            bind[static_cast<size_t>(row * 4 + col)] =
                                sign * matrices[j * 16 + static_cast<size_t>(col * 4 + row)];
                        }
                    }
                }
                mesh.bindposes.push_back(bind);
            }
        }
        out.meshes.push_back(std::move(mesh));
        // Stored as an index and not as a pointer, because the vector may move its elements when
        // it grows.
        meshByUse.emplace(key, out.meshes.size() - 1);
        return out.meshes.back();
    }

    // One node of the template, without its children.
    json NodeJson(int index) {
        const auto& n = model.nodes[static_cast<size_t>(index)];
        json node = Node(treeName[static_cast<size_t>(index)]);
        Place(n, node);
        if (n.mesh >= 0) {
            const int meshIndex = Check(n.mesh, model.meshes.size(), "mesh");
            // Checked before MeshFor is called, since that method uses both indices without
            // checking them again.
            const int skin = n.skin >= 0 ? Check(n.skin, model.skins.size(), "skin") : -1;
            const Engine::ModelFile::Mesh& mesh = MeshFor(meshIndex, skin);
            const std::string& meshName = mesh.name;
            json materials = json::array();
            for (const auto& p : model.meshes[static_cast<size_t>(meshIndex)].primitives) {
                // A primitive without a material adds a null, so the list keeps one entry for each
                // sub-mesh.
                materials.push_back(p.material >= 0 ? Ref(out.materials[static_cast<size_t>(p.material)])
                                                    : json());
            }
            if (skin >= 0) {
                const auto& s = model.skins[static_cast<size_t>(skin)];
                json bones = json::array();
                for (int j : s.joints) {
                    bones.push_back(TransformRef(j));
                }
                // The skeleton node is used when the skin names one, otherwise the first joint,
                // and for a skin without joints the node itself. TransformRef then makes sure the
                // choice is in the scene.
                const int rootBone = s.skeleton >= 0 ? s.skeleton : (s.joints.empty() ? index : s.joints[0]);
                node["components"].push_back(
                    {{"type", "SkinnedMeshRenderer"},
                     {"fields",
                      {{"sharedMesh", Ref(meshName)},
                       {"sharedMaterials", materials},
                       {"bones", bones},
                       {"rootBone", TransformRef(rootBone)},
                       {"localBounds", {{"center", mesh.boundsCenter}, {"size", mesh.boundsSize}}}}}});
            } else {
                node["components"].push_back(
                    {{"type", "MeshFilter"}, {"fields", {{"sharedMesh", Ref(meshName)}}}});
                node["components"].push_back(
                    {{"type", "MeshRenderer"}, {"fields", {{"sharedMaterials", materials}}}});
            }
        } else if (n.skin >= 0) {
            // A skin on a node without a mesh has no effect, but its index must still be valid.
            Check(n.skin, model.skins.size(), "skin");
        }
        return node;
    }

    // The template's nodes below its root, in the order Number gave them, with a stack of its own. Each
    // list of children is reserved at its full size, so the nodes the stack points into stay in place.
    void BuildTree(const std::vector<int>& roots) {
        auto& top = out.tree["children"].get_ref<json::array_t&>();
        top.reserve(roots.size());
        std::vector<std::pair<int, json::array_t*>> pending;
        // Reversed as in Number, and the two walks must stay alike: with roots A and B and a child
        // C under A, both give A, C, B the numbers 1, 2, 3. If they differed, bone references
        // would name the wrong objects.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            pending.emplace_back(*it, &top);
        }
        while (!pending.empty()) {
            const auto [index, siblings] = pending.back();
            pending.pop_back();
            // The new node is added to its parent's list before its own children are queued, so
            // the pointer taken to its list below refers to the node in its final place.
            json& node = siblings->emplace_back(NodeJson(index));
            const auto& children = model.nodes[static_cast<size_t>(index)].children;
            auto& list = node["children"].get_ref<json::array_t&>();
            list.reserve(children.size());
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                pending.emplace_back(*it, &list);
            }
        }
    }

    const tinygltf::Model& model;
    std::string assetPath;
    std::string root;
    Engine::ModelFile out;
    UniqueNames used;
    std::vector<int> objectIndex; // by glTF node: its object index in the template, -1 when not in the scene
    std::vector<int> parentOf;    // by glTF node: its parent node, -1 for a root
    // By glTF node: its unique name among its siblings, empty when it is not in the scene.
    std::vector<std::string> treeName;
    std::map<std::pair<int, int>, size_t> meshByUse; // index into out.meshes
};

} // namespace

Engine::ModelFile GltfImporter::Import(const std::filesystem::path& file, const std::string& assetPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("not a readable glTF file: cannot open it");
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // Only these two spellings select the binary form; a file with another extension is read as
    // glTF's JSON text.
    const bool binary = file.extension() == ".glb" || file.extension() == ".GLB";
    // The folder becomes the limit for external files, and the file name without extension names
    // the root object: "hero.glb" gives "hero".
    return Import(bytes, binary, file.parent_path(), file.stem().string(), assetPath);
}

Engine::ModelFile GltfImporter::Import(std::span<const unsigned char> bytes, bool binary,
                                       const std::filesystem::path& baseDir, const std::string& rootName,
                                       const std::string& assetPath) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    // A local copy, because the callbacks take their user data as a non-const pointer. It has to
    // stay alive until the load returns, as ConfinedRead reads the folder through that pointer.
    std::filesystem::path folder = baseDir;
    loader.SetFsCallbacks(
        {&tinygltf::FileExists, &tinygltf::ExpandFilePath, &ConfinedRead, &NoWrite, &folder});
    tinygltf::Model model;
    std::string error;
    std::string warning;
    // tinygltf takes the length as an unsigned int, so the size is capped first; a plain cast
    // could wrap to a small number.
    const auto size = static_cast<unsigned int>(std::min<size_t>(bytes.size(), 0xffffffffu));
    const bool ok =
        binary
            ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, baseDir.string())
            : loader.LoadASCIIFromString(&model, &error, &warning,
                                         reinterpret_cast<const char*>(bytes.data()), size, baseDir.string());
    if (!ok) {
        // When the loader gives no error text, its warning is used, so the message can still say
        // something about the cause.
        throw std::runtime_error("not a readable glTF file: " + (error.empty() ? warning : error));
    }
    Importer importer(model, assetPath, rootName);
    return importer.Run();
}

} // namespace Tools
