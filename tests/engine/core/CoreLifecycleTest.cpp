/*
 * Records every lifecycle call of small test components as text and compares the whole sequence
 * with the expected one. The components append "tag.Method" to one shared list, which the fixture
 * empties before each test and the tests empty again between steps, so that each check sees only
 * the latest calls. Frames are run by hand, which separates what happens inside a call from what
 * waits for the loop. The last test does the same for scene notifications, with a log of its own.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Shared by all recorders in the file, so the order between different objects shows as well as the
// order within one.
std::vector<std::string> events;

// The tag is read at the moment of each call, so changing it later renames only the events that
// follow.
class Recorder : public Behaviour {
public:
    std::string_view TypeName() const override { return "Recorder"; }
    std::string tag = "r";

protected:
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void LateUpdate() override { events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { events.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { events.push_back(tag + ".Quit"); }
};

Recorder& AddRecorder(GameObject& go, std::string tag) {
    // Awake runs inside AddComponent, so the tag is set through a subclass constructor.
    struct Tagged : Recorder {
        explicit Tagged(std::string t) { tag = std::move(t); }
    };
    // The constructor sets the tag before Awake runs. Setting it on the returned reference would
    // leave the first events under the default "r".
    return go.AddComponent<Tagged>(std::move(tag));
}

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base setup, so nothing recorded before the test body can reach its
        // first check.
        events.clear();
    }
};

} // namespace

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
    GameObject& go = GameObject::Create("a");
    AddRecorder(go, "a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    PlayerLoop::RunFrame();
    // Start waits for the first frame and runs once. The second frame below has only the two
    // updates.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    events.clear();
    PlayerLoop::RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    events.clear();
    Object::Destroy(&go);
    EXPECT_TRUE(events.empty()) << "Destroy is deferred to the end of the frame";
    PlayerLoop::RunFrame();
    // The object marked for destruction still gets its full last frame, and is disabled before it
    // is destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivation) {
    GameObject& go = GameObject::Create("a");
    go.SetActive(false);
    Recorder& r = AddRecorder(go, "a");
    PlayerLoop::RunFrame();
    // A component added to an inactive object gets no calls at all, not even Awake, although the
    // object has been through a frame.
    EXPECT_TRUE(events.empty());
    go.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    r.SetEnabled(false);
    r.SetEnabled(true);
    // Both changes report at once, without a frame, and Awake does not run a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNeverStarts) {
    GameObject& go = GameObject::Create("a");
    struct Off : Recorder {
        // Runs in the constructor, before Awake, so the component is already disabled when it
        // wakes and OnEnable is skipped. The tag stays "r" because nothing sets it.
        Off() { SetEnabled(false); }
    };
    go.AddComponent<Off>();
    PlayerLoop::RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake"}));
}

TEST_F(LifecycleTest, SubtreeDeactivationDisablesDescendantsOnly) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    mid.GetTransform().SetParent(&root.GetTransform());
    leaf.GetTransform().SetParent(&mid.GetTransform());
    AddRecorder(root, "root");
    AddRecorder(mid, "mid");
    AddRecorder(leaf, "leaf");
    events.clear();

    mid.SetActive(false);
    // The parent is told before its descendants, and the root above hears nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"mid.OnDisable", "leaf.OnDisable"}));
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // Only the object's own flag is meant here. It stays true while an ancestor holds the object
    // inactive.
    EXPECT_TRUE(leaf.ActiveSelf());
    events.clear();

    // A child deactivated by itself stays off when its parent comes back.
    leaf.SetActive(false);
    // The leaf was already inactive through its parent, so clearing its own flag changes nothing
    // that could be reported.
    EXPECT_TRUE(events.empty());
    mid.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"mid.OnEnable"}));
    events.clear();

    PlayerLoop::RunFrame();
    // Each phase goes over all objects before the next begins: both Starts, then both Updates,
    // then both LateUpdates. The leaf is absent because its own flag is still off.
    EXPECT_EQ(events, (std::vector<std::string>{"root.Start", "mid.Start", "root.Update", "mid.Update",
                                                "root.LateUpdate", "mid.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    AddRecorder(go, "go");
    events.clear();
    go.GetTransform().SetParent(&off.GetTransform());
    // SetParent itself reports the change. The object's own flag was not touched, but its new
    // parent is inactive.
    EXPECT_EQ(events, (std::vector<std::string>{"go.OnDisable"}));
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateForComponentsAddedMidFrame) {
    GameObject& go = GameObject::Create("spawner");
    struct Spawner : Recorder {
        void Update() override {
            Recorder::Update();
            if (!spawned) {
                // Set before the child is made, so later frames spawn no more.
                spawned = true;
                AddRecorder(GameObject::Create("child"), "child");
            }
        }
        bool spawned = false;
    };
    auto& s = go.AddComponent<Spawner>();
    // AddComponent has already run Awake and OnEnable, so those two events carry "r" and the rest
    // "s".
    s.tag = "s";
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    // The child wakes in the middle of the spawner's first Update, but its Start waits for the
    // next frame. It therefore has no LateUpdate in the first frame, and in the second its Start
    // comes before every Update.
    std::vector<std::string> expected{"r.Awake",     "r.OnEnable",     "s.Start",      "s.Update",
                                      "child.Awake", "child.OnEnable", "s.LateUpdate", "child.Start",
                                      "s.Update",    "child.Update",   "s.LateUpdate", "child.LateUpdate"};
    EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, PauseAndQuitReachAwakeComponents) {
    GameObject& go = GameObject::Create("a");
    AddRecorder(go, "a");
    events.clear();
    PlayerLoop::SetApplicationPaused(true);
    PlayerLoop::SetApplicationPaused(false);
    PlayerLoop::Shutdown();
    // Shutdown sends Quit while the component is still enabled, and only then disables and
    // destroys it.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObject) {
    GameObject& go = GameObject::Create("a");
    Recorder& r = AddRecorder(go, "a");
    events.clear();
    Ref<Recorder> ref(&r);
    Object::DestroyImmediate(&r);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    // A transform cannot be taken away by itself: the call leaves the object alive.
    Object::DestroyImmediate(&go.GetTransform());
    EXPECT_FALSE(go.WasDestroyed());
}

TEST_F(LifecycleTest, ScenesAndKeptObjects) {
    Scene& first = SceneManager::CreateScene("first", LoadSceneMode::Single);
    GameObject& kept = GameObject::Create("kept");
    Ref<GameObject> gone(&GameObject::Create("gone"));
    // Moves the object out of the first scene, which is why one root is counted there below and
    // not two.
    SceneManager::DontDestroyOnLoad(kept);
    std::vector<std::string> log;
    SceneManager::AddLoadedHandler([&](Scene& s, LoadSceneMode) { log.push_back("loaded " + s.Name()); });
    SceneManager::AddUnloadedHandler([&](Scene& s) { log.push_back("unloaded " + s.Name()); });
    SceneManager::AddActiveChangedHandler([&](Scene* previous, Scene& next) {
        log.push_back("active " + (previous != nullptr ? previous->Name() : std::string("none")) + ">" +
                      next.Name());
    });
    EXPECT_EQ(first.RootCount(), 1);
    SceneManager::CreateScene("second", LoadSceneMode::Single);
    // The old scene is gone before the new one becomes active, so the handler gets a null previous
    // scene, logged as "none". The loaded notice comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"unloaded first", "active none>second", "loaded second"}));
    Scene& third = SceneManager::CreateScene("third", LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::SetActiveScene(third));
    EXPECT_TRUE(SceneManager::SetActiveScene(third));
    EXPECT_EQ(log.back(), "active second>third") << "a scene made active again reports nothing";
    // Three entries from the second scene, then "loaded third" and one change of the active scene
    // make 5. An additive load does not change the active scene by itself.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByName("second")));
    EXPECT_FALSE(gone);
    EXPECT_FALSE(kept.WasDestroyed());
    EXPECT_EQ(kept.GetScene(), &SceneManager::KeptScene());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "second");
    EXPECT_EQ(GameObject::Find("kept"), &kept);
}
