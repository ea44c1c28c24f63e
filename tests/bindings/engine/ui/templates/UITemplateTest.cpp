/*
 * Covers two ways of copying a UI tree: a menu that is packed, loaded and cloned, and a widget
 * tree built in code and instantiated directly. In both cases the copy has to keep its values and
 * to refer to its own components, not to those of the source. Layout results are read after a
 * frame has run, because that is when the layout groups place their children. Children are found
 * by index, so the order in which they are stored or created is part of what the tests rely on.
 */
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "foundation/loaders/LoaderObject.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Quern::LoaderFactory;
using Quern::LoaderMode;

// The menu template of this folder's content, packed into the application's package.
class UITemplateTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        const auto source = std::filesystem::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "ui" /
                            "templates" / "fixtures" / "content";
        // The package has to be complete before the resource module is created, since the loads in
        // the tests go through it.
        ASSERT_EQ(RunPacker(source, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
    }

    static GameObject& Child(GameObject& go, int index) {
        return go.GetTransform().GetChild(index).GetGameObject();
    }

    // Checks the three buttons stacked in the panel: padding 10 at the sides and 20 at the top, 50 high,
    // 10 apart, each button's image its target graphic and its label filling it.
    static void ExpectMenuLaidOut(GameObject& menu) {
        GameObject& panel = Child(menu, 0);
        // The button positions below are measured from the edges of this rect, in the panel's own
        // space.
        const Engine::Rect p = RectTransform::Of(panel).GetRect();
        ASSERT_FLOAT_EQ(p.width, 300);
        ASSERT_FLOAT_EQ(p.height, 400);
        const char* labels[] = {"Play", "Options", "Quit"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(labels[i]);
            GameObject& button = Child(panel, i);
            RectTransform& rt = RectTransform::Of(button);
            // Corner 1 is the top left, given relative to the button's pivot. Adding the button's
            // local position turns it into a point in the panel's space, whatever pivot and
            // anchors the button has.
            const Engine::Vector3 topLeft = button.GetTransform().LocalPosition() + rt.GetLocalCorners()[1];
            EXPECT_NEAR(topLeft.x - p.x, 10, 1e-3);
            // The y axis points up, so the distance is taken downwards from the panel's upper
            // edge. Each step is 50 of height plus 10 of spacing: the buttons start at 20, 80 and
            // 140.
            EXPECT_NEAR(p.YMax() - topLeft.y, 20 + 60 * i, 1e-3);
            // The panel's 300 less 10 of padding on either side leaves 280.
            EXPECT_FLOAT_EQ(rt.GetRect().width, 280);
            EXPECT_FLOAT_EQ(rt.GetRect().height, 50);

            auto* image = button.GetComponent<Engine::Image>();
            ASSERT_NE(image, nullptr);
            // Compared with the image found on this same button, so in the clone a target left on
            // the loaded object would fail.
            EXPECT_EQ(button.GetComponent<Engine::Button>()->targetGraphic.Get(), image);
            EXPECT_FLOAT_EQ(image->Colour().b, 0.4f);

            GameObject& label = Child(button, 0);
            auto* text = label.GetComponent<Engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), labels[i]);
            EXPECT_EQ(text->FontSize(), 24);
            EXPECT_EQ(text->Alignment(), Engine::TextAnchor::MiddleCenter);
            // The label has the button's full size, 280 by 50, so the centred text is centred on
            // the button.
            EXPECT_FLOAT_EQ(RectTransform::Of(label).GetRect().width, 280);
            EXPECT_FLOAT_EQ(RectTransform::Of(label).GetRect().height, 50);
        }
    }
};

TEST_F(UITemplateTest, PackedMenuLaysOutAndItsCloneReferencesItself) {
    auto loader = LoaderFactory::LoadObject("ui/menu.prefab", LoaderMode::Sync);
    ASSERT_TRUE(loader->IsSuccess());
    GameObject* menu = loader->Asset();
    ASSERT_NE(menu, nullptr);
    GameObject* clone = loader->GetClone();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, menu);
    // The rects are laid out by this frame; the checks below would otherwise see the sizes the
    // template stored.
    Engine::PlayerLoop::RunFrame();

    for (GameObject* tree : {menu, clone}) {
        SCOPED_TRACE(tree == menu ? "instance" : "clone");
        auto* canvas = tree->GetComponent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->SortingOrder(), 3);
        EXPECT_FLOAT_EQ(tree->GetComponent<Engine::CanvasScaler>()->referenceResolution.x, 1280);
        EXPECT_EQ(Child(*tree, 0).GetComponent<Engine::VerticalLayoutGroup>()->padding.top, 20);
        ExpectMenuLaidOut(*tree);
    }
}

// Widgets whose state sits behind setters, and references to components elsewhere in the tree.
TEST_F(UITemplateTest, CopiedWidgetsKeepAccessorStateAndInnerReferences) {
    // This local hides the fixture's folder of the same name; here it is the object at the top of
    // the tree to be copied.
    GameObject& root = GameObject::Create("Scroll");
    auto& scroll = RectTransform::Of(root).GetGameObject().AddComponent<Engine::ScrollRect>();
    auto& group = root.AddComponent<Engine::ToggleGroup>();
    // Creates a 40 by 20 child. The order of the calls fixes the indices used on the copy: Content
    // 0, Bar 1, Slider 2, Toggle 3.
    auto make = [&](const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetParent(&root.GetTransform(), false);
        RectTransform::Of(go).SetSizeDelta({40, 20});
        return go;
    };
    scroll.content = &RectTransform::Of(make("Content"));
    auto& bar = make("Bar").AddComponent<Engine::Scrollbar>();
    bar.SetSize(0.25f);
    scroll.SetVerticalScrollbar(&bar);
    auto& slider = make("Slider").AddComponent<Engine::Slider>();
    // The range is set before the value, so that 7 already lies between 2 and 10 when it is
    // assigned.
    slider.SetMinValue(2);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(7);
    GameObject& toggleObject = make("Toggle");
    auto& toggle = toggleObject.AddComponent<Engine::Toggle>();
    toggle.graphic = &toggleObject.AddComponent<Engine::Image>();
    // This reference leads from a child up to a component on the top object, whereas the scroll
    // view's references lead downwards; both directions have to be remapped.
    toggle.SetGroup(&group);
    toggle.SetIsOnWithoutNotify(true);

    // Copies the live objects directly, without the packer or a loader, so the state has to be
    // taken from the components themselves.
    GameObject& copy = Engine::Template::Instantiate(root);
    // Before a frame: the scroll view drives its bar's size from then on.
    EXPECT_FLOAT_EQ(Child(copy, 1).GetComponent<Engine::Scrollbar>()->Size(), 0.25f);
    Engine::PlayerLoop::RunFrame();

    auto* copyScroll = copy.GetComponent<Engine::ScrollRect>();
    ASSERT_NE(copyScroll, nullptr);
    // Compared with the copy's own first child. A reference still pointing at the source tree
    // would be a different address and fail.
    EXPECT_EQ(copyScroll->content.Get(),
              copy.GetTransform().GetChild(0).GetGameObject().GetComponent<RectTransform>());
    auto* copyBar = Child(copy, 1).GetComponent<Engine::Scrollbar>();
    ASSERT_NE(copyBar, nullptr);
    // The scrollbar was assigned through a setter, unlike content, which is a plain field; the
    // reference has to be remapped in either case.
    EXPECT_EQ(copyScroll->VerticalScrollbar().Get(), copyBar);
    // 40 is the width given when the child was created, and it is still there after the frame.
    EXPECT_FLOAT_EQ(RectTransform::Of(Child(copy, 0)).SizeDelta().x, 40);

    auto* copySlider = Child(copy, 2).GetComponent<Engine::Slider>();
    ASSERT_NE(copySlider, nullptr);
    EXPECT_FLOAT_EQ(copySlider->MinValue(), 2);
    EXPECT_FLOAT_EQ(copySlider->MaxValue(), 10);
    EXPECT_TRUE(copySlider->WholeNumbers());
    // The value has to come through together with its range and the whole-number setting, since a
    // slider left at other limits might not hold 7.
    EXPECT_FLOAT_EQ(copySlider->Value(), 7);

    auto* copyToggle = Child(copy, 3).GetComponent<Engine::Toggle>();
    ASSERT_NE(copyToggle, nullptr);
    EXPECT_TRUE(copyToggle->IsOn());
    EXPECT_EQ(copyToggle->graphic.Get(), Child(copy, 3).GetComponent<Engine::Image>());
    // The group is found on the copy's top object, so the copied toggle belongs to the copied
    // group and not to the source's.
    EXPECT_EQ(copyToggle->Group(), copy.GetComponent<Engine::ToggleGroup>());
}

} // namespace
