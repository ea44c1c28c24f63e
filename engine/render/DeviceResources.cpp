/*
 * Turns textures, meshes and shader passes into device handles on demand and keeps them in one
 * shared State. TextureOf and MeshOf find their copy by the source's address, then compare version
 * numbers to choose between reusing and updating it. Program requests pass through ProgramOf or
 * Builtin to Build, which caches by a text key. Sweep drops texture and mesh copies whose source
 * has gone, while programs stay until ReleaseAll, which is registered to run on a device change
 * and leaves the next use to build everything again.
 */
#include "engine/render/DeviceResources.h"

#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderSource.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/shaders/BuiltinShaders.h"

#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

using Handle = RenderDevice::Handle;

// The map key is a bare address, which a later object can reuse, so `source` tells whether the
// entry still belongs to the texture at that address. The version starts at -1 and records the
// content last uploaded.
struct TextureCopy {
    Ref<Texture2D> source;
    Handle handle = 0;
    int version = -1;
};

struct MeshCopy {
    Ref<Mesh> source;
    Handle handle = 0;
    int version = -1;
    // One range per sub-mesh, rebuilt together with the indices, so it always describes the buffer
    // behind `handle`.
    std::vector<DeviceResources::Range> ranges;
};

struct State {
    std::unordered_map<const Texture2D*, TextureCopy> textures;
    std::unordered_map<const Mesh*, MeshCopy> meshes;
    std::map<std::string, Handle, std::less<>> programs;
    // Names already warned about for having no program, so that a draw repeated each frame logs
    // once.
    std::set<std::string, std::less<>> reported;
    Handle white = 0;
    Handle quad = 0;
};

State& S() {
    // Released on purpose from its owner: the state is never destroyed, so code that runs during
    // static destruction can still reach it. Being a function static, it also exists as soon as
    // the first caller needs it.
    static auto* state = std::make_unique<State>().release();
    return *state;
}

// The comma expression yields true only to give the constant a value; the registration is its side
// effect, done during static initialisation.
const bool deviceChangeRegistered = (RenderDevice::OnChange([] { DeviceResources::ReleaseAll(); }), true);
const bool warmUpRegistered = (ShaderVariantCollection::compile = DeviceResources::WarmUp, true);

DeviceSampling SamplingOf(const Texture& t) {
    return {t.filterMode != FilterMode::Point, t.wrapMode == TextureWrapMode::Repeat};
}

// The defines are joined in the order given, so the same set in another order is another key and
// another program. For example "builtin:a+b", pass 0 and {"X", "Y"} give "builtin:a+b#0 X Y".
std::string Key(std::string_view a, int pass, const std::vector<std::string>& defines) {
    std::string key(a);
    key += '#';
    key += std::to_string(pass);
    for (const std::string& d : defines) {
        key += ' ';
        key += d;
    }
    return key;
}

Handle Build(const std::string& key, std::string_view vertex, std::string_view fragment,
             const std::vector<std::string>& defines, std::string_view what) {
    State& s = S();
    if (auto it = s.programs.find(key); it != s.programs.end()) {
        return it->second;
    }
    std::string error;
    const Handle h = RenderDevice::Current().CreateProgram(ShaderSource::Assemble(vertex, defines),
                                                           ShaderSource::Assemble(fragment, defines), error);
    if (h == 0) {
        Log::Error("Shader program of " + std::string(what) + " does not build: " + error);
    }
    // A failed build is stored too, as 0, so a broken program is compiled and logged once and not
    // again on every draw. It is tried again only after ReleaseAll has cleared the map.
    s.programs.emplace(key, h);
    return h;
}

} // namespace

Handle DeviceResources::TextureOf(const Texture* texture) {
    RenderDevice& device = RenderDevice::Current();
    State& s = S();
    // A null texture fails both casts and ends up as the white one. A render texture that cannot
    // be created, or has no device target, leaves this block and goes on to the checks below.
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        auto* writable = const_cast<RenderTexture*>(rt); // uploads texels written on the CPU
        if (writable->Create()) {
            writable->Upload();
            if (rt->DeviceTarget() != 0) {
                const Handle h = device.TargetTexture(rt->DeviceTarget());
                device.SetSampling(h, SamplingOf(*rt));
                return h;
            }
        }
    }
    const auto* t2 = dynamic_cast<const Texture2D*>(texture);
    if (t2 == nullptr || t2->Width() <= 0 || t2->Height() <= 0) {
        if (s.white == 0) {
            const std::vector<std::uint8_t> white(4, 255);
            s.white = device.CreateTexture(1, 1, white, {false, true});
        }
        return s.white;
    }
    TextureCopy& copy = s.textures[t2];
    // True for a new entry and for one left by an earlier texture at the same address. The old
    // handle must be destroyed before the entry is reset, or nothing would refer to it any more.
    if (copy.source.Get() != t2) {
        if (copy.handle != 0) {
            device.DestroyTexture(copy.handle);
        }
        copy = {};
        copy.source = const_cast<Texture2D*>(t2);
    }
    if (copy.handle == 0) {
        copy.handle = device.CreateTexture(t2->Width(), t2->Height(), t2->ToRGBA(), SamplingOf(*t2));
        copy.version = t2->ContentVersion();
    } else if (copy.version != t2->ContentVersion()) {
        device.UpdateTexture(copy.handle, t2->Width(), t2->Height(), t2->ToRGBA());
        copy.version = t2->ContentVersion();
    }
    // Blits clamp whatever they sample; every other use samples as the texture says.
    device.SetSampling(copy.handle, SamplingOf(*t2));
    return copy.handle;
}

Handle DeviceResources::MeshOf(const Mesh& mesh) {
    if (mesh.vertices.empty()) {
        return 0;
    }
    RenderDevice& device = RenderDevice::Current();
    MeshCopy& copy = S().meshes[&mesh];
    if (copy.source.Get() != &mesh) {
        if (copy.handle != 0) {
            device.DestroyMesh(copy.handle);
        }
        copy = {};
        copy.source = const_cast<Mesh*>(&mesh);
    }
    // Geometry is converted only when the version differs, so a change to the mesh's arrays
    // reaches the device only once GeometryVersion changes.
    if (copy.handle != 0 && copy.version == mesh.GeometryVersion()) {
        return copy.handle;
    }
    // Positions set the vertex count. The other arrays may be shorter or empty, and vertices past
    // their end keep the defaults of DeviceVertex.
    std::vector<DeviceVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        DeviceVertex& v = vertices[i];
        v.position = {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
        if (i < mesh.normals.size()) {
            v.normal = {mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z};
        }
        if (i < mesh.uv.size()) {
            v.uv0 = mesh.uv[i];
        }
        if (i < mesh.uv2.size()) {
            v.uv1 = mesh.uv2[i];
        }
        if (i < mesh.colors.size()) {
            v.color = {mesh.colors[i].r, mesh.colors[i].g, mesh.colors[i].b, mesh.colors[i].a};
        }
        if (i < mesh.boneWeights.size()) {
            for (int k = 0; k < 4; ++k) {
                v.boneIndex[static_cast<size_t>(k)] =
                    static_cast<float>(mesh.boneWeights[i].index[static_cast<size_t>(k)]);
                v.boneWeight[static_cast<size_t>(k)] = mesh.boneWeights[i].weight[static_cast<size_t>(k)];
            }
        }
    }
    std::vector<std::uint32_t> indices;
    copy.ranges.clear();
    for (const auto& t : mesh.triangles) {
        // Sub-meshes are laid end to end in one index list: triangle lists of 6 and 3 indices give
        // the ranges {0, 6} and {6, 3}.
        Range r{static_cast<int>(indices.size()), 0};
        for (std::uint32_t index : t) {
            // An index past the vertices would read outside the buffer.
            indices.push_back(index < vertices.size() ? index : 0);
        }
        r.count = static_cast<int>(indices.size()) - r.first;
        copy.ranges.push_back(r);
    }
    if (copy.handle == 0) {
        copy.handle = device.CreateMesh(vertices, indices);
    } else {
        device.UpdateMesh(copy.handle, vertices, indices);
    }
    copy.version = mesh.GeometryVersion();
    return copy.handle;
}

DeviceResources::Range DeviceResources::SubMeshRange(const Mesh& mesh, int subMesh) {
    // Called for its effect as well as its result: it brings the ranges up to date before they are
    // read below.
    if (MeshOf(mesh) == 0) {
        return {};
    }
    const auto& ranges = S().meshes[&mesh].ranges;
    if (ranges.empty() || subMesh < 0) {
        return {};
    }
    // Materials past the last sub-mesh draw the last one again.
    return ranges[std::min(static_cast<size_t>(subMesh), ranges.size() - 1)];
}

Handle DeviceResources::Quad() {
    State& s = S();
    if (s.quad == 0) {
        std::vector<DeviceVertex> v(4);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i < 4; ++i) {
            v[i].position = {corners[i][0], corners[i][1], 0};
            v[i].uv0 = {corners[i][0], corners[i][1]};
        }
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
        s.quad = RenderDevice::Current().CreateMesh(v, indices);
    }
    return s.quad;
}

Handle DeviceResources::Builtin(std::string_view vertexFile, std::string_view fragmentFile,
                                const std::vector<std::string>& defines) {
    const std::string name = std::string(vertexFile) + "+" + std::string(fragmentFile);
    // The two file names identify the program, so the pass is always 0. The "builtin:" prefix
    // keeps these keys apart from the "shader:" ones of ProgramOf.
    return Build(Key("builtin:" + name, 0, defines), BuiltinShaders::Text(vertexFile),
                 BuiltinShaders::Text(fragmentFile), defines, name);
}

bool DeviceResources::HasProgram(const Shader* shader, int pass) {
    if (shader == nullptr) {
        return true;
    }
    // Must follow the same choice as ProgramOf, own program first and then the family, with a
    // negative pass read as the first.
    return shader->Program(std::max(pass, 0)) != nullptr || BuiltinShaders::Family(shader->Name()) != nullptr;
}

Handle DeviceResources::ProgramOf(const Shader* shader, int pass, const std::vector<std::string>& defines,
                                  std::string_view fallbackFamily) {
    if (shader != nullptr) {
        if (const Shader::PassProgram* p = shader->Program(std::max(pass, 0))) {
            char id[32];
            // The address goes into the key beside the name, so two live shaders of the same name
            // do not share a program.
            std::snprintf(id, sizeof id, "shader:%p", static_cast<const void*>(shader));
            return Build(Key(id + shader->Name(), pass, defines), p->vertex, p->fragment, defines,
                         "\"" + shader->Name() + "\"");
        }
    }
    // The fallback family counts only without a shader; a shader whose name has no family goes on
    // to magenta.
    const BuiltinShaders::Program* family =
        shader != nullptr ? BuiltinShaders::Family(shader->Name()) : BuiltinShaders::Family(fallbackFamily);
    if (family != nullptr) {
        return Builtin(family->vertex, family->fragment, defines);
    }
    const std::string name = shader != nullptr ? shader->Name() : std::string(fallbackFamily);
    if (S().reported.insert(name).second) {
        Log::Warning("Shader \"" + name + "\" has no program: its materials draw magenta");
    }
    // Built with the same defines as the missing program, through the standard vertex stage, so
    // meshes keep their place and only the colour gives them away.
    return Builtin("Standard.vert", "Magenta.frag", defines);
}

void DeviceResources::WarmUp(std::string_view shaderName, const std::vector<std::string>& keywords) {
    const Shader* shader = Shader::Find(shaderName);
    if (shader == nullptr || !RenderDevice::Current().Draws()) {
        return;
    }
    std::vector<std::string> defines;
    for (const std::string& k : keywords) {
        // A shader that declares no keywords takes all of them; otherwise undeclared ones are
        // dropped.
        if (shader->keywords.empty() || shader->HasVariant(k)) {
            defines.push_back(k);
        }
    }
    // Key depends on the order, so sorting gives one program for a set of keywords however the
    // caller listed them.
    std::ranges::sort(defines);
    for (int pass = 0; pass < shader->PassCount(); ++pass) {
        ProgramOf(shader, pass, defines);
    }
}

int DeviceResources::ProgramCount() {
    return static_cast<int>(S().programs.size());
}

void DeviceResources::Sweep() {
    RenderDevice& device = RenderDevice::Current();
    State& s = S();
    std::erase_if(s.textures, [&](auto& entry) {
        // The key is only compared, never dereferenced, because the object it pointed to may be
        // gone.
        if (entry.second.source.Get() != entry.first) {
            device.DestroyTexture(entry.second.handle);
            return true;
        }
        return false;
    });
    std::erase_if(s.meshes, [&](auto& entry) {
        if (entry.second.source.Get() != entry.first) {
            device.DestroyMesh(entry.second.handle);
            return true;
        }
        return false;
    });
}

void DeviceResources::ReleaseAll() {
    RenderDevice& device = RenderDevice::Current();
    State& s = S();
    for (auto& [k, t] : s.textures) {
        device.DestroyTexture(t.handle);
    }
    for (auto& [k, m] : s.meshes) {
        device.DestroyMesh(m.handle);
    }
    for (auto& [k, p] : s.programs) {
        device.DestroyProgram(p);
    }
    device.DestroyTexture(s.white);
    device.DestroyMesh(s.quad);
    s.textures.clear();
    s.meshes.clear();
    s.programs.clear();
    s.reported.clear();
    // Zero makes TextureOf and Quad create these two again on their next use.
    s.white = s.quad = 0;
}

} // namespace Engine
