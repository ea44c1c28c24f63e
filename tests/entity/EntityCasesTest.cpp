/*
 * Turns the Lua cases found in the lua folder into parameterised tests and runs each in a Lua
 * state of its own. SetUp writes small prefabs and a navigation scene, packs them into bundles,
 * creates the resource and UI modules and only then opens the state, with C++ helpers added that
 * build scene objects or report on them. The helpers share the UI module's number pool,
 * DestroyRecorder::names and flatNavBundle, which SetUp renews for each case. TearDown closes the
 * state before it unloads the bundles.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PlayerLoop.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityController.h"
#include "entity/EntityFactory.h"
#include "entity/ModelAux.h"
#include "entity/ModelFactory.h"
#include "entity/NpcLink.h"
#include "entity/NpcSeed.h"
#include "entity/TriggerFactory.h"
#include "entity/TriggerSeed.h"
#include "foundation/loaders/QResourceModule.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"
#include "support/PackageFixture.h"
#include "ui/NumController.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/entity/lua/*_cases.lua with the whole binding registry in a real state; each
// frame a case asks for runs the player loop.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "entity";
const std::filesystem::path kNavScenes =
    std::filesystem::path(SALTMARCH_TEST_DIR) / "engine" / "nav" / "fixtures" / "content" / "assets" / "nav";

// A trigger marker with the id at a world position: a trigger box of size 2.
Engine::GameObject* MakeTrigger(int id, float x, float y, float z) {
    // The scene keeps the object; the pointer returned is only a handle for the Lua case.
    Engine::GameObject& go = Engine::GameObject::Create("Trigger_" + std::to_string(id));
    go.AddComponent<Quern::Entity::TriggerSeed>().TriggerID = id;
    auto& box = go.AddComponent<Engine::BoxCollider>();
    box.isTrigger = true;
    box.SetSize({2, 2, 2});
    go.GetTransform().SetPosition({x, y, z});
    return &go;
}

// A model root scaled `scale` whose "Bip001 Head" sits at local Y `headY` (none for headY < 0), with a
// deeper head bone and a model component.
Engine::GameObject* MakeModel(float headY, float scale) {
    Engine::GameObject& root = Engine::GameObject::Create("Model");
    root.GetTransform().SetLocalScale({scale, scale, scale});
    Engine::GameObject& hips = Engine::GameObject::Create("Bip001");
    hips.GetTransform().SetParent(&root.GetTransform(), false);
    // Bears the same name as the head below but sits one level deeper, at Y 5. A case can so tell
    // a direct child from a bone found further down, and with headY below 0 this is the only head.
    Engine::GameObject& deep = Engine::GameObject::Create("Bip001 Head");
    deep.GetTransform().SetParent(&hips.GetTransform(), false);
    deep.GetTransform().SetLocalPosition({0, 5, 0});
    if (headY >= 0) {
        Engine::GameObject& head = Engine::GameObject::Create("Bip001 Head");
        head.GetTransform().SetParent(&root.GetTransform(), false);
        head.GetTransform().SetLocalPosition({0, headY, 0});
    }
    root.AddComponent<BrixFramework::ModelAux>();
    return &root;
}

// -1 stands for no model or no model component, which keeps both apart from a model with a count
// of 0.
int ModelInitCount(Engine::GameObject* model) {
    auto* aux = model != nullptr ? model->GetComponent<BrixFramework::ModelAux>() : nullptr;
    return aux != nullptr ? aux->initCount : -1;
}

// A null model, or one without the component, counts as not local.
bool ModelIsLocalPlayer(Engine::GameObject* model) {
    auto* aux = model != nullptr ? model->GetComponent<BrixFramework::ModelAux>() : nullptr;
    return aux != nullptr && aux->isLocalPlayer();
}

// Puts `n` number objects into the window manager's pool.
void FillNumberPool(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::GameObject& go = Engine::GameObject::Create("Num");
        auto& num = go.AddComponent<NumController>();
        // The two names differ, so that a case can tell through NumAnimation which one was played.
        num.aniOtherAddStart = "start";
        num.aniOtherAddEnd = "end";
        Quern::UI::UIModule::Instance->NumDict.push(&go);
    }
}

int PooledNumbers() {
    return static_cast<int>(Quern::UI::UIModule::Instance->NumDict.size());
}

// The value and animation of the merged number of (attacker, skill), or (-1, "").
int NumValue(Quern::Entity::EntityController* c, int attacker, int skill) {
    // The lookups come before the [] operator, which would insert an empty entry into the
    // controller's own map and change the state under test. A number whose object is gone reads as
    // null and gives -1 as well.
    auto a = c->nums.find(attacker);
    if (a == c->nums.end() || !a->second.contains(skill)) {
        return -1;
    }
    NumController* n = a->second[skill].Get();
    return n != nullptr ? n->Value() : -1;
}

// Keeps the same order as NumValue: both keys are checked before [] is used, so asking for a
// number does not create one.
std::string NumAnimation(Quern::Entity::EntityController* c, int attacker, int skill) {
    NumController* n = c->nums.contains(attacker) && c->nums[attacker].contains(skill)
                           ? c->nums[attacker][skill].Get()
                           : nullptr;
    return n != nullptr ? n->Animation() : "";
}

// Records the names of the objects it is destroyed with, in order.
class DestroyRecorder : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DestroyRecorder"; }
    // Static, so that it outlives the recorded objects and one list holds the order across all of
    // them.
    static inline std::string names;

protected:
    // The name is taken here because the object can no longer be asked for it once the destruction
    // is over.
    void OnDestroy() override { names += (names.empty() ? "" : ",") + GetGameObject().Name(); }
};

void RecordDestroy(Engine::GameObject* go) {
    go->AddComponent<DestroyRecorder>();
}

std::string Destroyed() {
    return DestroyRecorder::names;
}

// A scene NPC with its id, optionally carrying an entity controller.
Engine::GameObject* MakeNpc(int npcId, bool withController) {
    Engine::GameObject& go = Engine::GameObject::Create("Npc" + std::to_string(npcId));
    // Held inactive until the id is set and the controller is added, so that the components wake
    // with both in place.
    go.SetActive(false);
    go.AddComponent<Quern::Entity::NpcSeed>().NpcID = npcId;
    if (withController) {
        go.AddComponent<Quern::Entity::EntityController>();
    }
    go.SetActive(true);
    return &go;
}

// One string lets a Lua case compare the kinds, their order and the trigger flags at once. An
// object without colliders gives an empty string.
std::string Colliders(Engine::GameObject* go) {
    std::string out;
    for (auto* c : go->GetComponents<Engine::Collider>()) {
        out += (out.empty() ? "" : ",") + std::string(c->TypeName()) + (c->isTrigger ? " trigger" : "");
    }
    return out;
}

bool HasRigidbody(Engine::GameObject* go) {
    return go->GetComponent<Engine::Rigidbody>() != nullptr;
}

// The packed scene of the flat navigation mesh of the case being run.
std::filesystem::path flatNavBundle;

// Loads the flat scene with its navigation mesh; true once the mesh is there.
bool LoadFlatNavMesh() {
    // Registered before the load, so that the physics and navigation components of the scene can
    // be read.
    Engine::PhysicsFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    if (Engine::AssetBundle::LoadFromFile(flatNavBundle.string()) == nullptr) {
        return false;
    }
    // The load is asynchronous and gets one frame to finish. Asking for exactly one mesh also
    // fails if another was still loaded.
    Engine::SceneLoader::LoadSceneAsync("flat", Engine::LoadSceneMode::Additive);
    Engine::PlayerLoop::RunFrame();
    return Engine::NavMesh::DataCount() == 1;
}

class EntityCases : public FrameworkFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        DestroyRecorder::names.clear();
        // A character template with its head child and model component, and a weapon part.
        const auto source = root / "content" / "assets";
        WriteText(source / "Models/hero.prefab",
                  R"({"name": "Hero", "components": [{"type": "ModelAux"}],
                      "children": [{"name": "Bip001 Head", "position": [0, 1.5, 0]}]})");
        WriteText(source / "Models/sword.prefab", R"({"name": "Sword"})");
        WriteText(source / "Models/shield.prefab", R"({"name": "Shield"})");
        // The flat navigation mesh of the nav fixtures, for the characters that walk.
        std::filesystem::create_directories(source / "nav");
        // Has to be in place before the packer runs, which packs what lies under content.
        std::filesystem::copy(kNavScenes / "flat.scene", source / "nav" / "flat.scene");
        // A failed pack ends SetUp here. The test framework then skips the test body, so the body
        // does not reach into an empty lua, and resetting that in TearDown does no harm.
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        flatNavBundle = root / "package" / "StreamingAssets" / "bundles" / "Linux" / "nav" / "flat.scene.q";
        Quern::QResourceModule::CreateQResourceModule();
        // A new module for each case brings a new number pool, so counts do not carry over.
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
        // Opened last, when the package and both modules exist for scripts to use.
        lua.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("MakeTrigger", &Engine::LuaFunctionOf<&MakeTrigger>);
                        r.Function("MakeModel", &Engine::LuaFunctionOf<&MakeModel>);
                        r.Function("ModelInitCount", &Engine::LuaFunctionOf<&ModelInitCount>);
                        r.Function("ModelIsLocalPlayer", &Engine::LuaFunctionOf<&ModelIsLocalPlayer>);
                        r.Function("FillNumberPool", &Engine::LuaFunctionOf<&FillNumberPool>);
                        r.Function("PooledNumbers", &Engine::LuaFunctionOf<&PooledNumbers>);
                        r.Function("NumValue", &Engine::LuaFunctionOf<&NumValue>);
                        r.Function("NumAnimation", &Engine::LuaFunctionOf<&NumAnimation>);
                        r.Function("RecordDestroy", &Engine::LuaFunctionOf<&RecordDestroy>);
                        r.Function("Destroyed", &Engine::LuaFunctionOf<&Destroyed>);
                        r.Function("MakeNpc", &Engine::LuaFunctionOf<&MakeNpc>);
                        r.Function("Colliders", &Engine::LuaFunctionOf<&Colliders>);
                        r.Function("HasRigidbody", &Engine::LuaFunctionOf<&HasRigidbody>);
                        // An engine function bound under a short name, with no helper in between.
                        r.Function("Layer", &Engine::LuaFunctionOf<&Engine::LayerMask::NameToLayer>);
                        r.Function("LoadFlatNavMesh", &Engine::LuaFunctionOf<&LoadFlatNavMesh>);
                    }));
    }

    void TearDown() override {
        // The state goes first, as its values may still refer to objects that unloading the
        // bundles with true takes away.
        lua.reset();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        FrameworkFixture::TearDown();
    }

    // Optional, because the state can only be built during SetUp and has to end before the rest of
    // the teardown.
    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(EntityCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// The folder is searched when the tests are registered, so a new file ending in _cases.lua adds
// its cases without a change here.
INSTANTIATE_TEST_SUITE_P(Lua, EntityCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
