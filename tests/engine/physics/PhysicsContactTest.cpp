/*
 * Checks which contact calls objects receive, in what order, and when a contact begins and ends.
 * The fixture gives its objects a logging component that appends to one shared log; a test places
 * colliders and bodies, runs frames, then takes the log and compares it whole. Because taking
 * empties the log, each comparison covers just the frames since the last one. Order matters in
 * these comparisons, so a change in the order in which the two sides are called fails the tests.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Writes each contact call as "<own object> <call> <other collider's object>" into a shared log.
class ContactLog : public Engine::Behaviour, public Engine::ContactHandler {
public:
    std::string_view TypeName() const override { return "ContactLog"; }
    // Points at the fixture's log and is not owned. It must be set before the first contact, as
    // Write uses it without a check.
    std::vector<std::string>* log = nullptr;
    // Stay calls repeat while a contact lasts, so they are logged on request and the other tests
    // see just enters and exits.
    bool withStay = false;

    void OnTriggerEnter(Engine::Collider& other) override { Write("trigger-enter", other); }
    void OnTriggerStay(Engine::Collider& other) override {
        if (withStay) {
            Write("trigger-stay", other);
        }
    }
    void OnTriggerExit(Engine::Collider& other) override { Write("trigger-exit", other); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        Write("collision-enter", *c.collider);
        // Keeps the first contact's normal as this side received it, or zero when the collision
        // carries no contacts.
        normal = c.contacts.empty() ? Vector3{} : c.contacts[0].normal;
    }
    void OnCollisionExit(const Engine::Collision& c) override { Write("collision-exit", *c.collider); }

    Vector3 normal;

private:
    void Write(const char* call, Engine::Collider& other) {
        log->push_back(Name() + " " + call + " " + other.Name());
    }
};

class PhysicsContactTest : public EngineFixture {
protected:
    GameObject& Object(std::string_view name, Vector3 position) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<ContactLog>().log = &log;
        return go;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(PhysicsContactTest, TriggersEnterOnceStayAndLeaveOnce) {
    GameObject& zone = Object("zone", {0, 0, 0});
    auto& capsule = zone.AddComponent<Engine::CapsuleCollider>();
    capsule.isTrigger = true;
    // The capsule reaches 2 along x from the origin. A walker centred at x = 2 has its centre
    // right at that reach, so its box overlaps; at x = 10 it is well clear.
    capsule.SetRadius(2);
    capsule.SetHeight(3);
    GameObject& walker = Object("walker", {10, 0, 0});
    walker.AddComponent<Engine::BoxCollider>();
    // Gravity is off so that the walker moves only where the test puts it.
    walker.AddComponent<Engine::Rigidbody>().useGravity = false;
    walker.GetComponent<ContactLog>()->withStay = true;

    Frames(2);
    EXPECT_EQ(Take(), Log{});
    walker.GetTransform().SetPosition({2, 0, 0});
    Frames(1);
    // The frame of the enter brings no stay, even though the walker logs stays. The two frames
    // after it bring one each, and the zone's own stays are not logged.
    EXPECT_EQ(Take(), (Log{"zone trigger-enter walker", "walker trigger-enter zone"}));
    Frames(2);
    EXPECT_EQ(Take(), (Log{"walker trigger-stay zone", "walker trigger-stay zone"}));
    walker.GetTransform().SetPosition({10, 0, 0});
    // Runs three frames for one exit, so an exit repeated in a later frame would show up.
    Frames(3);
    EXPECT_EQ(Take(), (Log{"zone trigger-exit walker", "walker trigger-exit zone"}));
}

TEST_F(PhysicsContactTest, ContactsNeedARigidBodyAndStopWhenItGoes) {
    GameObject& zone = Object("zone", {0, 0, 0});
    zone.AddComponent<Engine::BoxCollider>().isTrigger = true;
    GameObject& walker = Object("walker", {0.5f, 0, 0});
    walker.AddComponent<Engine::BoxCollider>();
    GameObject& wall = Object("wall", {-0.5f, 0, 0});
    wall.AddComponent<Engine::BoxCollider>();

    // The three objects are placed to touch from the start, yet without a body no pair is
    // reported.
    Frames(3);
    EXPECT_EQ(Take(), Log{});

    // A body on the parent counts for the child's colliders; calls reach the body's object too.
    GameObject& carrier = Object("carrier", {0, 0, 0});
    carrier.AddComponent<Engine::Rigidbody>();
    // The carrier stands at the origin, so the walker's place is the same whether its position is
    // read as local or as world.
    walker.GetTransform().SetParent(&carrier.GetTransform());
    Frames(1);
    // The carrier has no collider of its own and hears through its body, right after the walker.
    // The other sides are told of the walker, since a call names the collider's object and not the
    // body's.
    EXPECT_EQ(Take(), (Log{"zone trigger-enter walker", "walker trigger-enter zone",
                           "carrier trigger-enter zone", "walker collision-enter wall",
                           "carrier collision-enter wall", "wall collision-enter walker"}));

    // Without the body the pairs no longer qualify: they end, and the body's object hears no more.
    Engine::Object::DestroyImmediate(carrier.GetComponent<Engine::Rigidbody>());
    Frames(1);
    EXPECT_EQ(Take(), (Log{"zone trigger-exit walker", "walker trigger-exit zone",
                           "walker collision-exit wall", "wall collision-exit walker"}));
    Frames(2);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsContactTest, CollisionsCarryContactNormalsForEachSide) {
    GameObject& floor = Object("floor", {0, 0, 0});
    // The floor is 1 high, so its top is at y = 0.5, below the crate's centre at 0.9; the contact
    // is therefore vertical.
    floor.AddComponent<Engine::BoxCollider>().SetSize({10, 1, 10});
    GameObject& crate = Object("crate", {0, 0.9f, 0});
    crate.AddComponent<Engine::BoxCollider>();
    // A kinematic body is not pulled down by gravity, so the crate keeps its height, and it still
    // counts as the body the pair needs.
    crate.AddComponent<Engine::Rigidbody>().isKinematic = true;
    Frames(1);
    EXPECT_EQ(Take(), (Log{"floor collision-enter crate", "crate collision-enter floor"}));
    // The normal points towards the object that receives the call: up for the crate, down for the
    // floor.
    const Vector3 up = crate.GetComponent<ContactLog>()->normal;
    const Vector3 down = floor.GetComponent<ContactLog>()->normal;
    EXPECT_NEAR(up.y, 1, 1e-3f);
    EXPECT_NEAR(down.y, -1, 1e-3f);
}

// A collider that leaves the world mid-contact: disabled or deactivated, the pair exits at the next step;
// destroyed, it ends without an exit.
TEST_F(PhysicsContactTest, CollidersLeavingMidContact) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing and work on the
        // walker they are given.
        void (*leave)(GameObject& walker);
        Log expected;
    };
    // A deactivated walker no longer hears its own exit, while one with just its collider disabled
    // does. Clearing the trigger flag leaves the boxes overlapping, so the pair ends as a trigger
    // and begins again as a collision within the same two frames.
    const Case cases[] = {
        {"disabled",
         [](GameObject& w) { w.GetComponent<Engine::BoxCollider>()->SetEnabled(false); },
         {"zone trigger-exit walker", "walker trigger-exit zone"}},
        {"deactivated", [](GameObject& w) { w.SetActive(false); }, {"zone trigger-exit walker"}},
        {"trigger flag off",
         [](GameObject& w) { w.GetComponent<Engine::BoxCollider>()->isTrigger = false; },
         {"zone trigger-exit walker", "walker trigger-exit zone", "zone collision-enter walker",
          "walker collision-enter zone"}},
        {"destroyed",
         [](GameObject& w) { Engine::Object::Destroy(w.GetComponent<Engine::BoxCollider>()); },
         {}},
        {"object destroyed", [](GameObject& w) { Engine::Object::Destroy(&w); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = Object("zone", {0, 0, 0});
        zone.AddComponent<Engine::BoxCollider>();
        // The body is on the zone here, so the pair keeps qualifying whatever happens to the
        // walker.
        zone.AddComponent<Engine::Rigidbody>();
        GameObject& walker = Object("walker", {0.5f, 0, 0});
        walker.AddComponent<Engine::BoxCollider>().isTrigger = true;
        Frames(1);
        EXPECT_EQ(Take(), (Log{"zone trigger-enter walker", "walker trigger-enter zone"}));
        // The last case destroys the walker itself, so the plain reference must not be used once
        // frames have run; the handle is asked again at the teardown.
        Engine::Ref<GameObject> left(&walker);
        c.leave(walker);
        Frames(2);
        EXPECT_EQ(Take(), c.expected);
        Engine::Object::DestroyImmediate(&zone);
        Engine::Object::DestroyImmediate(left.Get());
        // One more frame after both objects are gone shows that no late call arrives, and the next
        // case starts with an empty log.
        Frames(1);
        EXPECT_EQ(Take(), Log{});
    }
}

} // namespace
