/*
 * Turns a parsed ModelFile into engine assets. Meshes, materials, clips and the avatar are
 * appended to the caller's list in that order, while the template made from the node tree is
 * returned and not listed. The vertex loops index the flat lists without checking them, so they
 * rely on the length rules that ModelFile::Parse enforces.
 */
#include "engine/assets/ModelAssets.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/Avatar.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Template.h"

namespace Engine {

std::shared_ptr<Template> ModelAssets::Build(const ModelFile& model,
                                             std::vector<std::shared_ptr<Asset>>& subAssets) {
    for (const auto& m : model.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(m.name);
        mesh->vertexCount = m.vertexCount;
        mesh->subMeshCount = m.subMeshCount;
        for (const auto& [vertices, triangles] : m.subMeshes) {
            mesh->subMeshes.push_back({vertices, triangles});
        }
        const Vector3 center{m.boundsCenter[0], m.boundsCenter[1], m.boundsCenter[2]};
        mesh->bounds = {center, {m.boundsSize[0], m.boundsSize[1], m.boundsSize[2]}};
        for (const auto& b : m.bindposes) {
            Matrix4x4 matrix;
            for (size_t i = 0; i < 16; ++i) {
                // The 16 numbers fill the matrix one first index at a time: b[6] lands in m[1][2].
                matrix.m[i / 4][i % 4] = b[i];
            }
            mesh->bindposes.push_back(matrix);
        }
        // Three floats make a vertex. A mesh without positions gives n = 0 and keeps just its
        // counts, bounds and bind poses.
        const size_t n = m.positions.size() / 3;
        for (size_t i = 0; i < n; ++i) {
            mesh->vertices.push_back({m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]});
            if (!m.normals.empty()) {
                mesh->normals.push_back({m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]});
            }
            if (!m.uv.empty()) {
                mesh->uv.push_back({m.uv[i * 2], m.uv[i * 2 + 1]});
            }
            if (!m.joints.empty()) {
                Mesh::BoneWeight w;
                for (size_t k = 0; k < 4; ++k) {
                    // Four bone slots per vertex: vertex 2 reads entries 8 to 11 of both lists.
                    w.index[k] = m.joints[i * 4 + k];
                    w.weight[k] = m.weights[i * 4 + k];
                }
                mesh->boneWeights.push_back(w);
            }
        }
        mesh->triangles = m.triangles;
        // The fields were filled directly, not through SetGeometry, so the version has to be
        // raised here.
        mesh->MarkGeometryChanged();
        subAssets.push_back(std::move(mesh));
    }
    for (const auto& name : model.materials) {
        // The model stores only material names, so each one starts on the Standard shader with no
        // values set here.
        auto material = std::make_shared<Material>(Shader::Find("Standard"));
        material->SetName(name);
        subAssets.push_back(std::move(material));
    }
    for (const auto& c : model.clips) {
        subAssets.push_back(AnimationClip::FromFile(c));
    }
    // A null avatar means the model has none, and nothing is added for it.
    if (!model.avatar.is_null()) {
        auto avatar = Avatar::FromJson(model.avatar);
        avatar->SetName(model.avatarName);
        subAssets.push_back(std::move(avatar));
    }
    return std::make_shared<Template>(model.tree);
}

} // namespace Engine
