/*
 * Drives a dropdown through simulated mouse clicks and checks the list it opens, the choice it
 * reports and the ways the list closes. SetUp builds the dropdown, its caption and a hidden
 * template with one item, then runs a frame so that the tests start from a settled scene. A click
 * opens a copy of the template under the root canvas, with a blocker behind it to catch clicks
 * outside. The tests hold both through Ref handles, which turn false once the objects are
 * destroyed, and a listener collects the reported values.
 */
#include "UIEditFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// A dropdown 200 x 40 at the canvas centre (960, 540) whose template hangs 150 below it, with an item
// 30 high at its top: item i of the shown list is centred at (960, 505 - 30 i).
class DropdownListTest : public UIEditFixture {
protected:
    void SetUp() override {
        UIEditFixture::SetUp();
        RectTransform& rt =
            Rect("Dropdown", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
        rt.GetGameObject().AddComponent<Image>();
        dropdown = &rt.GetGameObject().AddComponent<Dropdown>();
        dropdown->captionText = &Rect("Label", &rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                                     .GetGameObject()
                                     .AddComponent<Text>();
        dropdown->captionImage = &Rect("Icon", &rt, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {20, 0})
                                      .GetGameObject()
                                      .AddComponent<Image>();

        // Anchored to the dropdown's bottom edge with its pivot at the top, so it hangs down: the
        // dropdown spans y 520 to 560, the template 370 to 520.
        RectTransform& tmpl = Rect("Template", &rt, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 150});
        tmpl.GetGameObject().AddComponent<Image>();
        RectTransform& item = Rect("Item", &tmpl, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30});
        item.GetGameObject().AddComponent<Image>();
        item.GetGameObject().AddComponent<Toggle>();
        // The label is made before the image, so they are children 0 and 1 of the item; the first
        // test reads them by those indices.
        dropdown->itemText = &Rect("Item Label", &item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                                  .GetGameObject()
                                  .AddComponent<Text>();
        dropdown->itemImage = &Rect("Item Image", &item, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {20, 0})
                                   .GetGameObject()
                                   .AddComponent<Image>();
        tmpl.GetGameObject().SetActive(false);
        dropdown->templateRect = &tmpl;

        sprite = std::make_shared<Sprite>();
        sprite->rect = {0, 0, 16, 16};
        // The options take a plain pointer, so the sprite member has to keep the sprite alive for
        // as long as they use it. The middle option alone has one, which lets the tests see the
        // image switched on and off.
        dropdown->SetOptions({{"low", nullptr}, {"mid", sprite.get()}, {"high", nullptr}});
        // Starts at 1 without an event, so the list of values holds just what a test causes.
        dropdown->SetValueWithoutNotify(1);
        dropdown->onValueChanged.AddListener([this](int v) { values.push_back(v); });
        PlayerLoop::RunFrame();
    }

    // Centre of row i in screen points: the first row spans 490 to 520, so row 0 is at 505 and row
    // 2 at 445.
    static Vector2 ItemAt(int i) { return {960, 505 - 30.0f * static_cast<float>(i)}; }

    Dropdown* dropdown = nullptr;
    std::shared_ptr<Sprite> sprite;
    std::vector<int> values;
};

TEST_F(DropdownListTest, ClickShowsOneItemPerOptionAndChoosingOneSetsTheValue) {
    EXPECT_EQ(dropdown->captionText->GetText(), "mid");
    EXPECT_EQ(dropdown->captionImage->GetSprite(), sprite.get());
    Click({960, 540});
    ASSERT_TRUE(dropdown->IsExpanded());
    Ref<GameObject> list = dropdown->List();
    Ref<GameObject> blocker = dropdown->Blocker();
    ASSERT_TRUE(list && blocker);
    // Under the root canvas, in front of everything, the blocker just behind it.
    Transform& root = canvas->GetTransform();
    EXPECT_EQ(list->GetTransform().Parent(), &root);
    EXPECT_EQ(list->GetTransform().GetSiblingIndex(), root.ChildCount() - 1);
    EXPECT_EQ(blocker->GetTransform().GetSiblingIndex(), root.ChildCount() - 2);
    EXPECT_TRUE(list->ActiveInHierarchy());
    EXPECT_FALSE(dropdown->templateRect->GetGameObject().ActiveSelf()) << "the template itself stays hidden";
    EXPECT_NEAR(RectTransform::Of(*list).GetRect().height, 150, 1e-3);

    // The copied item stays as a hidden pattern; one live item per option.
    Transform& items = list->GetTransform();
    ASSERT_EQ(items.ChildCount(), 4);
    EXPECT_FALSE(items.GetChild(0).GetGameObject().ActiveSelf());
    const char* texts[] = {"low", "mid", "high"};
    // Child 0 is the pattern, so option i sits at child i + 1. Option 1 is both the current value
    // and the one with a sprite, so its toggle is on and its image enabled.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        GameObject& entry = items.GetChild(i + 1).GetGameObject();
        EXPECT_TRUE(entry.ActiveInHierarchy());
        EXPECT_EQ(entry.GetComponent<Toggle>()->IsOn(), i == 1);
        EXPECT_EQ(entry.GetTransform().GetChild(0).GetGameObject().GetComponent<Text>()->GetText(), texts[i]);
        auto* image = entry.GetTransform().GetChild(1).GetGameObject().GetComponent<Image>();
        EXPECT_EQ(image->IsEnabled(), i == 1);
        // The item's pivot is on its top edge, so its position is half a height above the centre:
        // 505 + 15 = 520 for the first.
        EXPECT_NEAR(entry.GetTransform().Position().y, ItemAt(i).y + 15, 1e-3) << "item top";
    }

    Click(ItemAt(2));
    EXPECT_EQ(values, std::vector<int>{2});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->GetText(), "high");
    EXPECT_FALSE(dropdown->captionImage->IsEnabled());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(list) << "the list is gone after the frame";
    EXPECT_FALSE(blocker);
}

TEST_F(DropdownListTest, ClickOutsideTheListClosesItThroughTheBlocker) {
    Click({960, 540});
    Ref<GameObject> list = dropdown->List();
    ASSERT_TRUE(list);
    Click({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(list);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(dropdown->Value(), 1);

    // Shown again, then the dropdown switched off: the list goes with it.
    Click({960, 540});
    list = dropdown->List();
    ASSERT_TRUE(list);
    dropdown->SetEnabled(false);
    PlayerLoop::RunFrame();
    EXPECT_FALSE(list);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Left open when the scene goes.
    dropdown->SetEnabled(true);
    Click({960, 540});
    EXPECT_TRUE(dropdown->List());
}

TEST_F(DropdownListTest, AnInteractableOffDropdownOrABadTemplateShowsNoList) {
    dropdown->SetInteractable(false);
    Click({960, 540});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->List(), nullptr);

    dropdown->SetInteractable(true);
    // The search has to include inactive objects, because the template is switched off.
    // Interaction is back on, so the missing toggle is the one reason left for showing no list.
    Object::DestroyImmediate(dropdown->templateRect->GetGameObject().GetComponentInChildren<Toggle>(true));
    dropdown->Show();
    EXPECT_EQ(dropdown->List(), nullptr) << "no item toggle in the template";
    // A blocker without a list would still lie over the canvas and catch clicks.
    EXPECT_EQ(dropdown->Blocker(), nullptr);
}

} // namespace
