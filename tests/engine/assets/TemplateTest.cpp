/*
 * Object trees are copied from live objects with the static `Instantiate`, or built from JSON
 * through a `Template`, and then compared with their source. The tests cover how references,
 * names, layers and repeated components carry over, and what happens to malformed input: bad
 * fields are skipped with the rest of the object kept, while a tree nested too deeply is refused
 * whole. `TestPointer` serves as the component throughout, so the fixture registers it before each
 * test body runs.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonNesting.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/PackedContent.h"

#include <gtest/gtest.h>

namespace {

class TemplateTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        TestPointer::Register();
    }
};

TEST_F(TemplateTest, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    Engine::GameObject& outside = Engine::GameObject::Create("Outside");
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    Engine::GameObject& child = Engine::GameObject::Create("Child");
    child.GetTransform().SetParent(&root.GetTransform());
    child.GetTransform().SetLocalPosition({0, 2, 0});
    auto& a = root.AddComponent<TestPointer>();
    a.speed = 3;
    // One reference points into the copied tree and the other, below, out of it. The first must
    // lead to the copied child, the second must still lead to the same outside object.
    a.target = &child;
    auto& b = child.AddComponent<TestPointer>();
    b.target = &outside;
    child.SetLayer(7);
    // The layer and the static flag are set on the child alone, so the checks on the copy also
    // show that the flag does not spread to the root.
    child.isStatic = true;

    Engine::GameObject& copy = Engine::Template::Instantiate(root);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    Engine::GameObject& copyChild = copy.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(copy.Name(), "Root(Clone)");
    EXPECT_EQ(copyChild.Name(), "Child");
    EXPECT_EQ(copyChild.Layer(), 7);
    EXPECT_TRUE(copyChild.isStatic);
    EXPECT_FALSE(copy.isStatic);
    EXPECT_FLOAT_EQ(copyChild.GetTransform().LocalPosition().y, 2.0f);
    EXPECT_EQ(copy.GetComponent<TestPointer>()->target.Get(), &copyChild);
    EXPECT_FLOAT_EQ(copy.GetComponent<TestPointer>()->speed, 3.0f);
    EXPECT_EQ(copyChild.GetComponent<TestPointer>()->target.Get(), &outside);
    // The original is untouched.
    EXPECT_EQ(a.target.Get(), &child);
}

TEST_F(TemplateTest, CopiesNameTheirRootAsACloneAndRestoredTreesKeepTheStoredName) {
    const Engine::Template tmpl(
        nlohmann::json::parse(R"({"name": "Node", "children": [{"name": "Cameras"}]})"));
    Engine::GameObject& copy = tmpl.Instantiate();
    EXPECT_EQ(copy.Name(), "Node(Clone)");
    EXPECT_EQ(copy.GetTransform().GetChild(0).Name(), "Cameras");
    // The suffix is added to whatever name the source has now, so a copy of a copy carries it
    // twice. `Restore` adds none.
    EXPECT_EQ(Engine::Template::Instantiate(copy).Name(), "Node(Clone)(Clone)");
    EXPECT_EQ(tmpl.Restore().Name(), "Node");
    EXPECT_EQ(Engine::GameObject::Find("Node(Clone)/Cameras"),
              &copy.GetTransform().GetChild(0).GetGameObject());
}

TEST_F(TemplateTest, TwoComponentsOfOneTypeKeepTheirOwnFields) {
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    root.AddComponent<TestPointer>().label = "first";
    root.AddComponent<TestPointer>().label = "second";
    Engine::GameObject& copy = Engine::Template::Instantiate(root);
    std::vector<std::string> labels;
    for (auto* p : copy.GetComponents<TestPointer>()) {
        labels.push_back(p->label);
    }
    // The order matters as well as the values: the copies must come back in the order in which the
    // components were added.
    EXPECT_EQ(labels, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TemplateTest, MalformedFieldsAndUnknownTypesAreSkipped) {
    LogCapture log;
    // Five things are wrong here: the text speed, the reference to object 99, the unknown type,
    // the children that are no list and the position with two numbers. The valid label between
    // them must still be read.
    const Engine::Template tmpl(nlohmann::json::parse(R"({"name": "T", "components": [
        {"type": "TestPointer", "fields": {"speed": "fast", "label": "ok", "target": {"object": 99}}},
        {"type": "Missing"}], "children": "not a list", "position": [1, 2]})"));
    Engine::GameObject& go = tmpl.Instantiate();
    auto* p = go.GetComponent<TestPointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 0.0f);
    EXPECT_EQ(p->label, "ok");
    EXPECT_EQ(p->target.Get(), nullptr);
    // Two entries are expected for the five defects, so some of them are passed over silently. The
    // test fixes the number, not which defects are reported.
    EXPECT_EQ(log.Take().size(), 2u);
    EXPECT_EQ(go.GetTransform().ChildCount(), 0);
}

// Layers outside 0-31 keep the default layer, a fractional one past int's range too; an in-range one counts.
TEST_F(TemplateTest, LayersOutsideTheRangeKeepTheDefault) {
    // The layer is kept as text and spliced into the JSON, so that "5" is parsed as an integer and
    // "5.0" as a floating-point number. Both must give 5.
    const struct {
        const char* layer;
        int expected;
    } cases[] = {{"5", 5}, {"5.0", 5}, {"40", 0}, {"-3", 0}, {"6.7e33", 0}, {"-1e300", 0}};
    for (const auto& c : cases) {
        const Engine::Template tmpl(
            nlohmann::json::parse(std::string(R"({"name": "T", "layer": )") + c.layer + "}"));
        EXPECT_EQ(tmpl.Instantiate().Layer(), c.expected) << c.layer;
    }
}

// A template nested 30,000 levels deep (about 900 KB) in a bundle is refused with one error naming it,
// before its tree is copied or built (both recurse per level).
TEST_F(TemplateTest, TreesNestedBeyondTheLimitAreRefusedNamingTheFile) {
    std::string closed;
    // Each round opens an object and an array, two JSON levels, so 30,000 rounds nest 60,000 deep.
    // A round costs 27 characters here and 2 for closing, 870,000 in total.
    for (int i = 0; i < 30000; ++i) {
        closed += R"({"name": "N", "children": [)";
    }
    for (int i = 0; i < 30000; ++i) {
        closed += "]}";
    }
    ASSERT_GT(closed.size(), 850'000u);
    EXPECT_FALSE(Engine::JsonNesting::Within(closed));
    const auto bundle = root / "deep.q";
    {
        // The block ends the writer's life once the archive is closed, before the bundle is opened
        // for reading.
        Engine::ZipWriter zip(bundle.string());
        zip.Add("ui/Deep.prefab", closed);
        const nlohmann::json toc{{"format", Engine::AssetBundle::kFormat},
                                 {"scene", false},
                                 {"assets", {{{"name", "ui/Deep.prefab"}, {"type", "Template"}}}}};
        zip.Add(Engine::AssetBundle::kTocEntry, toc.dump());
        zip.Close();
    }
    LogCapture log;
    Engine::AssetBundle* b = Engine::AssetBundle::LoadFromFile(bundle.string());
    // The bundle itself must load. The refusal belongs to the one asset and comes when that asset
    // is asked for.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LoadAsset("ui/Deep.prefab"), nullptr);
    const auto entries = log.Take();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message,
              "bundle deep.q cannot decode ui/Deep.prefab: JSON nested deeper than 1000 levels");
    // At the limit a template still builds.
    std::string limit;
    // 499 rounds of two levels plus the leaf object make 999 levels, just inside the limit of
    // 1000.
    for (int i = 0; i < 499; ++i) {
        limit += R"({"name": "N", "children": [)";
    }
    limit += R"({"name": "Leaf"})";
    for (int i = 0; i < 499; ++i) {
        limit += "]}";
    }
    ASSERT_TRUE(Engine::JsonNesting::Within(limit));
    // The template is a temporary that is gone after this statement, so the tree walked below has
    // to stand without it.
    Engine::GameObject& go = Engine::Template(Engine::JsonNesting::Parse(limit)).Instantiate();
    const Engine::Transform* t = &go.GetTransform();
    // `t` starts at the first of the 499 nodes, so 498 steps reach the last one, whose child is
    // the leaf.
    for (int i = 1; i < 499; ++i) {
        ASSERT_EQ(t->ChildCount(), 1);
        t = &t->GetChild(0);
    }
    EXPECT_EQ(t->GetChild(0).GetGameObject().Name(), "Leaf");
}

} // namespace
