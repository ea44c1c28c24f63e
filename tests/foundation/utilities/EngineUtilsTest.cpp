/*
 * Checks the search for a component up the parent chain and the deferred destruction of game
 * objects. Both tests use a three-level chain whose middle object carries no marker. The fixture
 * keeps objects and markers by name, so a table row can refer to them as text.
 */
#include "foundation/EngineUtils.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <map>
#include <string>

namespace {

struct Marker : Engine::Component {
    std::string_view TypeName() const override { return "Marker"; }
};

class EngineUtilsTest : public EngineFixture {
protected:
    // root (Marker) > mid > leaf (Marker)
    void SetUp() override {
        EngineFixture::SetUp();
        objects["root"] = &Engine::GameObject::Create("root");
        objects["mid"] = &Engine::GameObject::Create("mid");
        objects["leaf"] = &Engine::GameObject::Create("leaf");
        objects["mid"]->GetTransform().SetParent(&objects["root"]->GetTransform());
        objects["leaf"]->GetTransform().SetParent(&objects["mid"]->GetTransform());
        markers["root"] = &objects["root"]->AddComponent<Marker>();
        markers["leaf"] = &objects["leaf"]->AddComponent<Marker>();
    }
    std::map<std::string, Engine::GameObject*> objects;
    std::map<std::string, Marker*> markers;
};

TEST_F(EngineUtilsTest, ComponentInParentTestsOnlyTheFirstObjectForActivity) {
    struct Case {
        const char* inactive; // object switched off, or ""
        bool withNonActive;
        bool includeSelf;
        const char* from;
        const char* expected; // owner of the marker found, or ""
    };
    // Without withNonActive, the object where the search starts must be active in the hierarchy.
    // With leaf off and self excluded, the search starts at mid and still finds root; with root
    // off, leaf is inactive through its ancestor and nothing is found.
    const Case cases[] = {
        {"", false, true, "leaf", "leaf"},      {"", false, false, "leaf", "root"},
        {"", false, false, "root", ""},         {"", false, true, "mid", "root"},
        {"leaf", false, true, "leaf", ""},      {"leaf", true, true, "leaf", "leaf"},
        {"leaf", false, false, "leaf", "root"}, {"mid", false, false, "leaf", ""},
        {"root", false, true, "leaf", ""},      {"root", true, true, "leaf", "leaf"},
        {"root", true, false, "leaf", "root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " inactive=" + c.inactive);
        // Each round sets all three objects again, so the one switched off by the previous case
        // comes back on. An empty name matches none of them.
        for (auto& [name, go] : objects) {
            go->SetActive(name != c.inactive);
        }
        Marker* found =
            EngineUtils::GetComponentInParent<Marker>(*objects[c.from], c.withNonActive, c.includeSelf);
        // An empty expected name means null. A name without a marker, such as "mid", would also
        // yield null, because operator[] inserts an empty entry.
        EXPECT_EQ(found, *c.expected ? markers[c.expected] : nullptr);
    }
}

TEST_F(EngineUtilsTest, DestroyDefersToTheEndOfTheFrameAndSkipsTheAbsent) {
    EngineUtils::Destroy(nullptr);
    Engine::GameObject& go = *objects["leaf"];
    EngineUtils::Destroy(&go);
    EXPECT_FALSE(go.WasDestroyed());
    // The object still exists here, so a repeated request before the frame runs has to be
    // accepted.
    EngineUtils::Destroy(&go);
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(objects["mid"]->GetTransform().ChildCount(), 0);
}

} // namespace
