/*
 * Builds glTF models in memory, writes them to disk, packs them and checks what the engine loads:
 * node tree, skin, bounds, clips and avatar. Small models cover triangle counting and the matching
 * of animation channels to nodes. Two tables of faulty input follow, one for sources the packer
 * must refuse with a given message and one for bundles written by hand, which skip the packer and
 * must fail at load. Many faults are made by changing the shared skinned model, so its node,
 * accessor and view numbers are relied on far from where they are set.
 */
#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Template.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/LogCapture.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

using namespace Engine;

namespace {

// A skinned triangle on a two-bone armature, with two animations, written as the artist's tool would.
tinygltf::Model SkinnedModel() {
    // One float buffer backs everything. Counted in floats, it holds positions at 0, two matrices
    // at 9, Idle times at 41, Walk times at 43, translations at 45 and rotations at 51, 59 floats
    // in all. The views below repeat these offsets, so inserting data in the middle means changing
    // them too.
    tinygltf::Model m;
    std::vector<float> data{-1, 0, 0, 1, 0, 0, 0, 2, 0.5f}; // positions
    for (int j = 0; j < 2; ++j) {                           // inverse bind matrices, column-major
        // Element 13 is the y translation in column-major order: 0 for the first joint and -1 for
        // the second. The import test reads that -1 back as row 1, column 3.
        const float inv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(j), 0, 1};
        data.insert(data.end(), inv, inv + 16);
    }
    // Idle's keys are at 0 and 1.5 s, Walk's at 0 and 0.75 s; the translation goes from the origin
    // to y = 1.
    data.insert(data.end(), {0, 1.5f, 0, 0.75f, 0, 0, 0, 0, 1, 0});        // times, then translations
    data.insert(data.end(), {0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}); // a quarter turn about y
    tinygltf::Buffer buffer;
    buffer.data.resize(data.size() * sizeof(float));
    std::memcpy(buffer.data.data(), data.data(), buffer.data.size());
    m.buffers.push_back(buffer);
    // Takes its offset and length in floats and returns the index of the view it added.
    auto view = [&](size_t floatOffset, size_t floats) {
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = floatOffset * 4;
        v.byteLength = floats * 4;
        m.bufferViews.push_back(v);
        return static_cast<int>(m.bufferViews.size() - 1);
    };
    // Returns the new accessor's index. Each accessor here gets a view of its own, made just
    // before it, so accessor and view numbers agree; the fault cases use that.
    auto accessor = [&](int v, size_t count, int type, std::vector<double> lo = {},
                        std::vector<double> hi = {}) {
        tinygltf::Accessor a;
        a.bufferView = v;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.count = count;
        a.type = type;
        a.minValues = std::move(lo);
        a.maxValues = std::move(hi);
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size() - 1);
    };
    // The order of these six lines numbers the accessors: 0 positions, 1 bind matrices, 2 Idle
    // times, 3 Walk times, 4 translations, 5 rotations. The stated minimum and maximum give a box
    // 2 wide and 2 high, centred at y = 1.
    const int positions = accessor(view(0, 9), 3, TINYGLTF_TYPE_VEC3, {-1, 0, 0}, {1, 2, 0.5});
    const int binds = accessor(view(9, 32), 2, TINYGLTF_TYPE_MAT4);
    const int idleTimes = accessor(view(41, 2), 2, TINYGLTF_TYPE_SCALAR, {0}, {1.5});
    const int walkTimes = accessor(view(43, 2), 2, TINYGLTF_TYPE_SCALAR, {0}, {0.75});
    const int moves = accessor(view(45, 6), 2, TINYGLTF_TYPE_VEC3);
    const int turns = accessor(view(51, 8), 2, TINYGLTF_TYPE_VEC4);

    tinygltf::Material skin;
    skin.name = "Skin";
    m.materials.push_back(skin);
    tinygltf::Mesh mesh;
    mesh.name = "Body";
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = positions;
    prim.material = 0;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);

    tinygltf::Node armature, hips, head, body;
    armature.name = "Armature";
    armature.children = {1};
    hips.name = "Hips";
    hips.translation = {0.5, 1, 0};
    hips.children = {2};
    head.name = "Head";
    head.translation = {0, 1, 0};
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // Nodes refer to each other by their place in this list: 0 Armature, 1 Hips, 2 Head, 3 Body.
    // Node 4 is therefore the first number free for a test that adds more.
    m.nodes = {armature, hips, head, body};
    tinygltf::Skin s;
    // Joint order becomes bone order: Hips is bone 0 and Head bone 1, matching the order of the
    // bind matrices.
    s.joints = {1, 2};
    s.skeleton = 1;
    s.inverseBindMatrices = binds;
    m.skins.push_back(s);
    // Both animations move Hips with the same translation keys and differ in their times, so the
    // same path takes 1.5 s in Idle and 0.75 s in Walk.
    for (auto [name, times] : {std::pair{"Idle", idleTimes}, std::pair{"Walk", walkTimes}}) {
        tinygltf::Animation a;
        a.name = name;
        tinygltf::AnimationSampler sampler;
        sampler.input = times;
        sampler.output = moves;
        a.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        channel.sampler = 0;
        channel.target_node = 1;
        channel.target_path = "translation";
        a.channels.push_back(channel);
        if (std::string_view(name) == "Walk") {
            // The sampler was copied into the animation above, so it can be reused: it keeps
            // Walk's times and only its output changes to the rotations.
            sampler.output = turns;
            a.samplers.push_back(sampler);
            channel.sampler = 1;
            channel.target_node = 2;
            channel.target_path = "rotation";
            a.channels.push_back(channel);
        }
        m.animations.push_back(a);
    }
    tinygltf::Scene scene;
    // Armature and Body are both scene roots, so the imported template needs a root of its own
    // above them; the paths in the import test start below it.
    scene.nodes = {0, 3};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    m.asset.version = "2.0";
    return m;
}

class GltfModelTest : public AnimFixture {
protected:
    void WriteModel(const tinygltf::Model& m, const std::string& assetPath) const {
        const auto path = root / "src" / "assets" / assetPath;
        std::filesystem::create_directories(path.parent_path());
        tinygltf::TinyGLTF writer;
        // The flags embed images and buffers, turn off pretty printing and choose binary output,
        // so the model is one self-contained .glb. A failed assertion here leaves only this
        // helper, and the calling test runs on.
        ASSERT_TRUE(writer.WriteGltfSceneToFile(&m, path.string(), true, true, false, true));
    }
    // A bundle written by hand, for load-time faults the packer would refuse.
    void WriteBundle(const std::string& assetPath, const std::string& type, std::string_view bytes) const {
        // The bundle's file name is the lower-cased asset path plus ".q", while the entry inside
        // and the table of contents keep the path as given.
        const std::string lower = Engine::AsciiCase::Lower(assetPath);
        const auto path = root / "package" / "StreamingAssets" / "bundles" / "Linux" / (lower + ".q");
        std::filesystem::create_directories(path.parent_path());
        ZipWriter zip(path.string());
        zip.Add(assetPath, bytes);
        const nlohmann::json toc{{"format", AssetBundle::kFormat},
                                 {"scene", false},
                                 {"assets", {{{"name", assetPath}, {"type", type}}}}};
        // The table of contents names the asset's type, so bytes of any content can be presented
        // as a model or a controller.
        zip.Add(AssetBundle::kTocEntry, toc.dump());
        zip.Close();
    }
};

TEST_F(GltfModelTest, ImportedModelClonesAndPlays) {
    WriteModel(SkinnedModel(), "models/Hero.glb");
    // The states take their clips from inside the model by asset and sub-asset name, so the
    // controller depends on the model being packed too.
    Source("anim/Hero.controller", R"({"layers": [{"states": [
        {"name": "Idle", "clip": {"asset": "models/Hero.glb", "subAsset": "Idle"}},
        {"name": "Walk", "clip": {"asset": "models/Hero.glb", "subAsset": "Walk"}}]}]})");
    ASSERT_EQ(Pack(), 0) << PackOutput();
    auto* model = Load<Template>("models/Hero.glb");
    ASSERT_NE(model, nullptr);
    auto* controller = Load<AnimatorController>("anim/Hero.controller");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->AnimationClips().size(), 2u);
    EXPECT_EQ(controller->AnimationClips()[0]->Name(), "Idle");
    EXPECT_FLOAT_EQ(controller->AnimationClips()[0]->length, 1.5f);
    EXPECT_FLOAT_EQ(controller->AnimationClips()[1]->length, 0.75f);

    GameObject& first = model->Instantiate();
    // Clones an instance, not the template. The loop below then demands the same of both, so
    // references inside the tree must have been moved to the new objects.
    GameObject& copy = Template::Instantiate(first);
    EXPECT_EQ(first.Name(), "Hero(Clone)");
    EXPECT_EQ(copy.Name(), "Hero(Clone)(Clone)");
    for (GameObject* go : {&first, &copy}) {
        Transform* hips = go->GetTransform().Find("Armature/Hips");
        ASSERT_NE(hips, nullptr);
        // X is mirrored into the engine's left-handed axes.
        EXPECT_FLOAT_EQ(hips->LocalPosition().x, -0.5f);
        auto* skinned = go->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr);
        ASSERT_EQ(skinned->bones.size(), 2u);
        // Compared by address: the bone must be this clone's own Hips, not the Hips of the object
        // it was cloned from.
        EXPECT_EQ(skinned->bones[0].Get(), hips);
        EXPECT_EQ(skinned->bones[1].Get(), go->GetTransform().Find("Armature/Hips/Head"));
        EXPECT_EQ(skinned->rootBone.Get(), hips);
        ASSERT_NE(skinned->sharedMesh.Get(), nullptr);
        const Mesh& mesh = *skinned->sharedMesh;
        EXPECT_EQ(mesh.vertexCount, 3);
        EXPECT_EQ(mesh.TriangleCount(), 1);
        ASSERT_EQ(mesh.bindposes.size(), 2u);
        // The offset along y survives the import unchanged, as only x is mirrored.
        EXPECT_FLOAT_EQ(mesh.bindposes[1].m[1][3], -1);
        EXPECT_FLOAT_EQ(mesh.bounds.size.x, 2);
        EXPECT_FLOAT_EQ(mesh.bounds.size.y, 2);
        // Positions run from y = 0 to 2, so the centre is at 1.
        EXPECT_FLOAT_EQ(skinned->localBounds.center.y, 1);
        EXPECT_FLOAT_EQ(skinned->WorldBounds().size.y, 2) << "culling reads the imported bounds";
        ASSERT_EQ(skinned->SharedMaterials().size(), 1u);
        EXPECT_EQ(skinned->SharedMaterial()->Name(), "Skin");

        Animator* animator = go->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        animator->SetRuntimeAnimatorController(controller);
        animator->Play("Walk");
        // 0.375 s is half of Walk's 0.75 s.
        animator->Update(0.375f);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
        // The clip's channels move the bones: halfway up, and an eighth of a turn, mirrored.
        EXPECT_NEAR(hips->LocalPosition().y, 0.5f, 1e-5);
        // The curve replaces the rest position and is not added to it: x goes from -0.5 to the
        // key's 0, and y from 1 to 0.5.
        EXPECT_NEAR(hips->LocalPosition().x, 0, 1e-6);
        // Halfway through a quarter turn is 45 degrees; mirroring x reverses the turn to -45,
        // which reads as 315.
        EXPECT_NEAR(go->GetTransform().Find("Armature/Hips/Head")->LocalEulerAngles().y, 315, 1e-2);
        // Nodes named after human bones make a humanoid avatar.
        ASSERT_NE(animator->GetAvatar(), nullptr);
        EXPECT_TRUE(animator->IsHuman());
        EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head),
                  go->GetTransform().Find("Armature/Hips/Head"));
        // The rig has no node for this bone, and an avatar answers null for a bone it lacks.
        EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Spine), nullptr);
    }
    // Checks the two clones against each other: neither may drive the other's skeleton.
    EXPECT_NE(first.GetComponentInChildren<SkinnedMeshRenderer>()->bones[0].Get(),
              copy.GetComponentInChildren<SkinnedMeshRenderer>()->bones[0].Get());
}

TEST_F(GltfModelTest, EachPrimitiveCountsTheTrianglesOfItsMode) {
    tinygltf::Model m;
    tinygltf::Buffer buffer;
    // The bytes stay zero, so all nine indices are 0 and in range for every case. Only the counts
    // and modes matter here.
    buffer.data.resize(7 * 12 + 9 * 2); // 7 positions, then 9 short indices
    m.buffers.push_back(buffer);
    tinygltf::BufferView positions, indices;
    positions.buffer = indices.buffer = 0;
    positions.byteLength = 7 * 12;
    indices.byteOffset = 7 * 12;
    indices.byteLength = 9 * 2;
    m.bufferViews = {positions, indices};
    struct Case {
        int mode;
        int vertices;
        bool indexed; // nine indices
        // Lists give a third of their elements, rounded down: 7 vertices make 2 and 9 indices make
        // 3. Strips and fans give two fewer than their elements: 5 make 3 and 9 make 7. Lines,
        // points and a strip of 2 give none.
        int triangles;
    };
    const Case cases[] = {
        {TINYGLTF_MODE_TRIANGLES, 7, false, 2},      {TINYGLTF_MODE_TRIANGLES, 4, true, 3},
        {TINYGLTF_MODE_TRIANGLE_STRIP, 5, false, 3}, {TINYGLTF_MODE_TRIANGLE_FAN, 6, true, 7},
        {TINYGLTF_MODE_LINE, 4, false, 0},           {TINYGLTF_MODE_POINTS, 3, false, 0},
        {TINYGLTF_MODE_TRIANGLE_STRIP, 2, false, 0}};
    tinygltf::Mesh mesh;
    mesh.name = "Shapes";
    for (const Case& c : cases) {
        tinygltf::Accessor a;
        // All cases read the same view from its start, and none asks for more than the 7 positions
        // it holds.
        a.bufferView = 0;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = TINYGLTF_TYPE_VEC3;
        a.count = static_cast<size_t>(c.vertices);
        a.minValues = {0, 0, 0};
        a.maxValues = {1, 1, 1};
        m.accessors.push_back(a);
        tinygltf::Primitive prim;
        prim.attributes["POSITION"] = static_cast<int>(m.accessors.size() - 1);
        prim.mode = c.mode;
        // With indices present, the nine indices set the triangle count and the vertices do not:
        // the fan over 6 vertices makes 7 triangles, not 4.
        if (c.indexed) {
            tinygltf::Accessor i;
            i.bufferView = 1;
            i.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
            i.type = TINYGLTF_TYPE_SCALAR;
            i.count = 9;
            m.accessors.push_back(i);
            prim.indices = static_cast<int>(m.accessors.size() - 1);
        }
        // One primitive for each case, in table order, so sub-mesh i can be checked against case
        // i.
        mesh.primitives.push_back(prim);
    }
    m.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = "Shapes";
    node.mesh = 0;
    m.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.asset.version = "2.0";
    WriteModel(m, "models/Shapes.glb");
    ASSERT_EQ(Pack(), 0) << PackOutput();
    auto* model = Load<Template>("models/Shapes.glb");
    ASSERT_NE(model, nullptr);
    GameObject& go = model->Instantiate();
    auto* filter = go.GetComponentInChildren<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh.Get(), nullptr);
    const Mesh& shapes = *filter->sharedMesh;
    // Fatal, because the loop indexes the sub-meshes by case number.
    ASSERT_EQ(shapes.subMeshes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes.subMeshes[i].vertexCount, cases[i].vertices);
        EXPECT_EQ(shapes.subMeshes[i].triangleCount, cases[i].triangles);
    }
    // 2 + 3 + 3 + 7; the last three cases add nothing.
    EXPECT_EQ(shapes.TriangleCount(), 15);
    EXPECT_EQ(shapes.SubMeshDrawn(99), &shapes.subMeshes.back()) << "extra materials draw the last one";
    // A copy must carry the sub-meshes along, since the total comes from them.
    EXPECT_EQ(shapes.Copy()->TriangleCount(), 15);
}

// A rig whose clip moves the second of two same-named siblings, a node named with "/" and the end of a
// long chain, each by a sparse translation (y = 9 at the second key) over zeros.
TEST_F(GltfModelTest, ChannelsMoveTheNodesTheyTarget) {
    // With Rig above it the chain is 491 levels deep, just inside the packer's limit of 496, which
    // another test exceeds.
    constexpr int kChain = 490;
    tinygltf::Model m;
    const std::vector<float> floats{0, 1, 0, 9, 0}; // times, then the sparse value
    const std::uint32_t sparseIndex = 1;
    tinygltf::Buffer buffer;
    // Five floats make 20 bytes, and the sparse index takes 4 more at the end.
    buffer.data.resize(floats.size() * 4 + 4);
    std::memcpy(buffer.data.data(), floats.data(), floats.size() * 4);
    std::memcpy(buffer.data.data() + floats.size() * 4, &sparseIndex, 4);
    m.buffers.push_back(buffer);
    // View 0 is the two times in bytes 0 to 7, view 1 the single translation in bytes 8 to 19,
    // view 2 the sparse index in bytes 20 to 23.
    for (auto [offset, length] : {std::pair{0, 8}, std::pair{8, 12}, std::pair{20, 4}}) {
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = static_cast<size_t>(offset);
        v.byteLength = static_cast<size_t>(length);
        m.bufferViews.push_back(v);
    }
    tinygltf::Accessor times;
    times.bufferView = 0;
    times.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    times.type = TINYGLTF_TYPE_SCALAR;
    times.count = 2;
    times.minValues = {0};
    times.maxValues = {1};
    tinygltf::Accessor moves;
    // No view means a base of zeros. The one sparse entry then replaces element 1, so the keys are
    // (0, 0, 0) and (0, 9, 0).
    moves.bufferView = -1;
    moves.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    moves.type = TINYGLTF_TYPE_VEC3;
    moves.count = 2;
    moves.sparse.isSparse = true;
    moves.sparse.count = 1;
    moves.sparse.indices.bufferView = 2;
    moves.sparse.indices.byteOffset = 0;
    moves.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    moves.sparse.values.bufferView = 1;
    moves.sparse.values.byteOffset = 0;
    m.accessors = {times, moves};
    // Nodes are numbered in the order of these calls, and the child lists below name nodes that
    // are added later.
    const auto node = [&](const std::string& name, std::vector<int> children = {}) {
        tinygltf::Node n;
        n.name = name;
        n.children = std::move(children);
        m.nodes.push_back(n);
    };
    // Children 1 and 2 are the twins, 3 is "Arm/L" and 4 the first link of the chain.
    node("Rig", {1, 2, 3, 4});
    node("Twin");
    node("Twin");
    node("Arm/L");
    for (int i = 0; i < kChain; ++i) {
        // Link i is node 4 + i, so its child is node 5 + i; the last link has none.
        node("Link", i + 1 < kChain ? std::vector<int>{5 + i} : std::vector<int>{});
    }
    tinygltf::Animation a;
    a.name = "Rise";
    tinygltf::AnimationSampler sampler;
    sampler.input = 0;
    sampler.output = 1;
    a.samplers.push_back(sampler);
    // Nodes 2 and 3 are the second twin and "Arm/L"; 4 + 490 - 1 = 493 is the last link. One
    // sampler serves all three channels.
    for (int target : {2, 3, 4 + kChain - 1}) {
        tinygltf::AnimationChannel channel;
        channel.sampler = 0;
        channel.target_node = target;
        channel.target_path = "translation";
        a.channels.push_back(channel);
    }
    m.animations.push_back(a);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.asset.version = "2.0";
    WriteModel(m, "models/Rig.glb");
    Source("anim/Rig.controller", R"({"layers": [{"states": [
        {"name": "Rise", "clip": {"asset": "models/Rig.glb", "subAsset": "Rise"}}]}]})");
    ASSERT_EQ(Pack(), 0) << PackOutput();
    auto* model = Load<Template>("models/Rig.glb");
    ASSERT_NE(model, nullptr);
    auto* controller = Load<AnimatorController>("anim/Rig.controller");
    ASSERT_NE(controller, nullptr);
    GameObject& go = model->Instantiate();
    Transform& rig = *go.GetTransform().Find("Rig");
    ASSERT_EQ(rig.ChildCount(), 4);
    Transform* end = &rig.GetChild(3);
    // Starts on the first link, so 489 steps reach the last. The child count is checked before
    // each step, as a chain cut short would leave no child to take.
    for (int i = 1; i < kChain; ++i) {
        ASSERT_EQ(end->ChildCount(), 1);
        end = &end->GetChild(0);
    }
    Animator* animator = go.GetComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    animator->Play("Rise");
    // Half of the one-second clip, so a moved node stands at half of 9, which is 4.5.
    animator->Update(0.5f);
    EXPECT_EQ(rig.GetChild(0).GetGameObject().Name(), "Twin");
    // The second twin gets a name of its own, so that a path made of names can tell it from the
    // first.
    EXPECT_EQ(rig.GetChild(1).GetGameObject().Name(), "Twin (1)");
    EXPECT_EQ(rig.GetChild(2).GetGameObject().Name(), "Arm/L");
    EXPECT_FLOAT_EQ(rig.GetChild(0).LocalPosition().y, 0) << "the first twin stays";
    for (Transform* moved : {&rig.GetChild(1), &rig.GetChild(2), end}) {
        // Only y is compared; the name is printed because the three nodes fail for different
        // reasons: a shared name, a slash in a name, or depth.
        EXPECT_NEAR(moved->LocalPosition().y, 4.5f, 1e-5) << moved->GetGameObject().Name();
    }
    // The string holds one backslash before the slash, which makes the slash part of the name and
    // not a step to a child.
    EXPECT_EQ(go.GetTransform().Find("Rig/Arm\\/L"), &rig.GetChild(2));
}

TEST_F(GltfModelTest, BadSourcesFailThePackWithTheirReason) {
    struct Case {
        const char* name;
        // Run inside the loop, after the folder has been emptied, and not while the table is
        // built.
        std::function<void()> write;
        const char* message;
    };
    const Case cases[] = {
        {"truncated glb",
         [this] {
             WriteModel(SkinnedModel(), "models/Bad.glb");
             const auto path = root / "src" / "assets" / "models" / "Bad.glb";
             // Begins as a valid file and loses its second half, so the header is intact and the
             // content ends too early.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         },
         "assets/models/Bad.glb: not a readable glTF file"},
        {"joint out of range",
         [this] {
             auto m = SkinnedModel();
             // The model has four nodes, 0 to 3.
             m.skins[0].joints = {1, 9};
             WriteModel(m, "models/Bad.glb");
         },
         "assets/models/Bad.glb: joint node index 9 is out of range"},
        {"accessor out of range",
         [this] {
             auto m = SkinnedModel();
             m.animations[1].samplers[0].input = 42;
             WriteModel(m, "models/Bad.glb");
         },
         "out of range"},
        {"sampler output of another count",
         [this] {
             auto m = SkinnedModel();
             // Accessor 0 holds three positions while Idle has two key times.
             m.animations[0].samplers[0].output = 0;
             WriteModel(m, "models/Bad.glb");
         },
         "animation Idle: a sampler's output count does not match its input"},
        {"accessor count that wraps the range check",
         [this] {
             auto m = SkinnedModel();
             // At 12 bytes an element this count is 3 * 2^64 + 12 bytes, which wraps to 12 in 64
             // bits and would seem to fit the 36-byte view. The range check has to avoid that
             // product.
             m.accessors[0].count = (size_t{1} << 62) + 1;
             WriteModel(m, "models/Bad.glb");
         },
         "assets/models/Bad.glb: accessor 0: 4611686018427387905 elements from byteOffset 0 reach past "
         "buffer "
         "view 0"},
        {"byteOffset before the buffer",
         [this] {
             // The writer keeps offsets in an int: the text gets the offset of 2^64 - 8.
             auto m = SkinnedModel();
             // A marker that is easy to find in the written text, not an offset under test.
             m.accessors[4].byteOffset = 12345;
             const auto path = root / "src" / "assets" / "models" / "Bad.gltf";
             std::filesystem::create_directories(path.parent_path());
             tinygltf::TinyGLTF writer;
             // The last flag is false here: this case needs the text form, so that the number can
             // be edited after writing.
             ASSERT_TRUE(writer.WriteGltfSceneToFile(&m, path.string(), true, true, false, false));
             std::ifstream in(path);
             std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             const size_t at = text.find("12345");
             ASSERT_NE(at, std::string::npos);
             // Two translations take 24 bytes, and 2^64 - 8 + 24 wraps to 16, inside the 24-byte
             // view. A check that adds first would let the offset through.
             text.replace(at, 5, "18446744073709551608");
             std::ofstream(path) << text;
         },
         "accessor 4: 2 elements from byteOffset 18446744073709551608 reach past buffer view 4"},
        {"buffer outside the model's folder",
         [this] {
             const auto path = root / "src" / "assets" / "models" / "Bad.gltf";
             std::filesystem::create_directories(path.parent_path());
             tinygltf::TinyGLTF writer;
             auto m = SkinnedModel();
             ASSERT_TRUE(writer.WriteGltfSceneToFile(&m, path.string(), true, true, false, false));
             auto text = nlohmann::json::parse(std::ifstream(path));
             // Replaces the embedded data with a path that climbs out of the models folder.
             text["buffers"][0]["uri"] = "../Outside.bin";
             std::ofstream(path) << text.dump();
             // The file does exist, so the refusal must come from where it lies and not from a
             // failed read.
             std::ofstream(root / "src" / "assets" / "Outside.bin") << "outside";
         },
         "external file outside the model's folder"},
        {"more positions than the view holds",
         [this] {
             auto m = SkinnedModel();
             // 1000 positions need 12000 bytes and the view has 36; unlike the wrapping count
             // above, this one is caught by plain comparison.
             m.accessors[0].count = 1000;
             WriteModel(m, "models/Bad.glb");
         },
         "accessor 0: 1000 elements from byteOffset 0 reach past buffer view 0"},
        {"positions of another type",
         [this] {
             auto m = SkinnedModel();
             // A scalar has one component where a position needs three.
             m.accessors[0].type = TINYGLTF_TYPE_SCALAR;
             WriteModel(m, "models/Bad.glb");
         },
         "accessor 0 does not hold 3 components an element"},
        {"primitive without positions and a bad material",
         [this] {
             auto m = SkinnedModel();
             // Replaces the whole attribute map, so POSITION is gone. The bad material must still
             // be reported for a primitive that has no vertices to draw.
             m.meshes[0].primitives[0].attributes = {{"NORMAL", 4}};
             m.meshes[0].primitives[0].material = 7;
             WriteModel(m, "models/Bad.glb");
         },
         "material index 7 is out of range"},
        {"fewer normals than vertices",
         [this] {
             auto m = SkinnedModel();
             // Reuses the translations, which have the right type but one element too few for the
             // triangle.
             m.meshes[0].primitives[0].attributes["NORMAL"] = 4; // two VEC3 elements
             WriteModel(m, "models/Bad.glb");
         },
         "accessor 4 (NORMAL) holds 2 elements for the 3 vertices of mesh Body"},
        {"index past the vertices",
         [this] {
             auto m = SkinnedModel();
             tinygltf::BufferView v;
             v.buffer = 0;
             v.byteOffset = 47 * 4; // 0, 1.0f, 0 read as integers
             v.byteLength = 12;
             m.bufferViews.push_back(v);
             tinygltf::Accessor a;
             // The new view and accessor both get number 6, after the model's own 0 to 5; the
             // expected message names accessor 6.
             a.bufferView = static_cast<int>(m.bufferViews.size() - 1);
             a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
             a.type = TINYGLTF_TYPE_SCALAR;
             // The three indices read are 0, 0 and the bits of 1.0f, 0x3F800000, which is
             // 1065353216. The type and the byte range are valid, so only a check of the values
             // finds the fault.
             a.count = 3;
             m.accessors.push_back(a);
             m.meshes[0].primitives[0].indices = static_cast<int>(m.accessors.size() - 1);
             WriteModel(m, "models/Bad.glb");
         },
         "accessor 6 (indices) holds index 1065353216 past the 3 vertices of mesh Body"},
        {"fewer inverse bind matrices than joints",
         [this] {
             auto m = SkinnedModel();
             // The view still holds two matrices; the accessor now claims just one of them.
             m.accessors[1].count = 1;
             WriteModel(m, "models/Bad.glb");
         },
         "skin 0: accessor 1 holds 1 inverse bind matrices for 2 joints"},
        {"sparse index out of range",
         [this] {
             auto m = SkinnedModel();
             auto& a = m.accessors[4];
             a.sparse.isSparse = true;
             a.sparse.count = 2;
             // Read as integers the entries are 0 and 0x3FC00000, which is 1069547520. The first
             // is a valid index into the two elements, so the check has to reach the second.
             a.sparse.indices.bufferView = 2; // the times 0 and 1.5f, read as integers
             a.sparse.indices.byteOffset = 0;
             a.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
             // View 4 holds exactly the two translations a sparse count of 2 needs, so the values
             // raise no error of their own.
             a.sparse.values.bufferView = 4;
             a.sparse.values.byteOffset = 0;
             WriteModel(m, "models/Bad.glb");
         },
         "accessor 4: sparse index 1069547520 is out of range or out of order"},
        {"node chain deeper than the packed tree holds",
         [this] {
             auto m = SkinnedModel();
             // Taken before the loop adds nodes. It is 4, so the chain covers nodes 4 to 603.
             const int first = static_cast<int>(m.nodes.size());
             for (int i = 0; i < 600; ++i) {
                 tinygltf::Node n;
                 n.name = "Link";
                 if (i + 1 < 600) {
                     n.children = {first + i + 1};
                 }
                 m.nodes.push_back(n);
             }
             // The chain hangs directly from the scene, so node 4 is at level 1 and node 500 at
             // level 497, the first one beyond the limit.
             m.scenes[0].nodes.push_back(first);
             WriteModel(m, "models/Bad.glb");
         },
         "node 500 is nested deeper than 496 levels"},
        {"clip curve of too few values",
         [this] {
             // A rotation key takes four values, so two keys need eight.
             Source("anim/Bad.controller", R"({"clips": [{"name": "c", "length": 1, "curves": [
                 {"path": "A", "property": "rotation", "times": [0, 1], "values": [0, 0, 0, 1]}]}],
                 "layers": [{"states": [{"name": "A", "clip": "c"}]}]})");
         },
         "clip 'c' curve 'A' rotation: 4 values for 2 keys of 4"},
        {"clip curve of an unknown property",
         [this] {
             // The name is neither position, rotation nor scale, nor is it written as a component
             // and a field joined by a dot.
             Source("anim/Bad.controller", R"({"clips": [{"name": "c", "length": 1, "curves": [
                 {"path": "A", "property": "colour", "times": [0], "values": [1]}]}],
                 "layers": [{"states": [{"name": "A", "clip": "c"}]}]})");
         },
         "clip 'c': unknown curve property 'colour'"},
        {"clip curve keys out of order",
         [this] {
             // The second key lies before the first. The values match the keys in number, so the
             // order alone is at fault.
             Source("anim/Bad.controller", R"({"clips": [{"name": "c", "length": 1, "curves": [
                 {"path": "A", "property": "Light.intensity", "times": [0.5, 0.2], "values": [1, 2]}]}],
                 "layers": [{"states": [{"name": "A", "clip": "c"}]}]})");
         },
         "key times must be finite, from 0 up and in order"},
        {"unknown state in a transition",
         [this] {
             // The layer gives no name, and the message calls it by the default, "Base Layer".
             Source("anim/Bad.controller", R"({"parameters": [{"name": "Go", "type": "trigger"}],
                 "layers": [{"states": [{"name": "A"}], "transitions": [
                 {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]}]})");
         },
         "assets/anim/Bad.controller: layer 'Base Layer': the transition from A to 'B' names an unknown "
         "state 'B'"},
        {"cycle of zero-duration transitions",
         [this] {
             // Neither transition has a duration and both wait for the same bool. Once it is set,
             // each switch would at once allow the other, and a step would find no state to stop
             // in.
             Source("anim/Bad.controller", R"({"parameters": [{"name": "on", "type": "bool"}],
                 "layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [
                 {"from": "A", "to": "B", "conditions": [{"parameter": "on"}]},
                 {"from": "B", "to": "A", "conditions": [{"parameter": "on"}]}]}]})");
         },
         "transitions of zero duration form a cycle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind. Without this an old Bad.glb or Bad.controller
        // would be packed again and could fail the pack in place of the new fault.
        std::filesystem::remove_all(root);
        c.write();
        EXPECT_NE(Pack(), 0);
        // Looks for the message as a part of the output, so some cases give the full text with its
        // path and others just the telling words.
        EXPECT_NE(PackOutput().find(c.message), std::string::npos) << PackOutput();
    }
}

TEST_F(GltfModelTest, BadPackedAssetsFailToLoadWithAnError) {
    struct Case {
        const char* name;
        const char* type;
        // The asset's content as the loader would find it in a bundle. Most cases are valid JSON
        // with one fault in meaning: object 99 in a tree of one, -1 triangles, a scale key of four
        // values where three belong.
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated model", "Model", R"({"tree": {"name": "A", "children": [)"},
        {"bone out of range", "Model",
         R"({"tree": {"name": "A", "components": [{"type": "SkinnedMeshRenderer",
             "fields": {"bones": [{"object": 99, "component": "Transform"}]}}]}})"},
        {"missing mesh", "Model",
         R"({"tree": {"name": "A", "components": [{"type": "MeshFilter",
             "fields": {"sharedMesh": {"asset": "models/Bad.glb", "subAsset": "Nope"}}}]}})"},
        {"negative sub-mesh triangles", "Model",
         R"({"tree": {"name": "A"}, "meshes": [{"name": "M", "vertexCount": 3,
             "bounds": {"center": [0, 0, 0], "size": [0, 0, 0]},
             "subMeshes": [{"vertices": 3, "triangles": -1}]}]})"},
        {"unknown state", "AnimatorController",
         R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})"},
        {"avatar of an unknown bone", "Model",
         R"({"tree": {"name": "A"}, "avatar": {"name": "AAvatar", "avatar": {"bones": {"Tail": "A"}}}})"},
        {"curve of too many values", "AnimatorController",
         R"({"clips": [{"name": "c", "length": 1, "curves": [{"path": "", "property": "scale",
             "times": [0], "values": [1, 1, 1, 1]}]}], "layers": [{"states": [{"name": "A", "clip": "c"}]}]})"},
        {"zero-duration cycle", "AnimatorController",
         R"({"layers": [{"states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 0.5}],
             "transitions": [{"from": "A", "to": "A", "conditions": []}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share two asset paths. A bundle still loaded from an earlier case could answer
        // for the new one, so everything is unloaded before the file is rewritten.
        AssetBundle::UnloadAllAssetBundles(true);
        const std::string path = std::string(c.type) == "Model" ? "models/Bad.glb" : "anim/Bad.controller";
        WriteBundle(path, c.type, c.bytes);
        // Starts the capture after the bundle is written and before the load, so an error from an
        // earlier case cannot count for this one.
        LogCapture log;
        EXPECT_EQ(Load<Asset>(path), nullptr);
        bool reported = false;
        for (const auto& e : log.Take()) {
            // One matching error is enough and other messages may stand beside it; a warning with
            // the same words does not count.
            reported = reported ||
                       (e.type == LogType::Error && e.message.find("cannot decode") != std::string::npos);
        }
        EXPECT_TRUE(reported);
    }
}

} // namespace
