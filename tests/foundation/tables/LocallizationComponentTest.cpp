/*
 * Checks when a label component replaces its widget's text with the localized one. Labels are
 * built inactive and get their fields first, because the lookup happens once, on first activation.
 * The texts come from a small JSON string set by the fixture, so a test controls which ids are
 * known.
 */
#include "engine/assets/Template.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/i18n/LocallizationManager.h"
#include "foundation/i18n/LocallizationText.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

// A label object built inactive, as a template holds it, with a text widget and the component's fields set.
class LocallizationComponentTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Id 12 has a text, 13 is known but empty, and other ids such as 99 are unknown.
        LocallizationManager::ReadJson = [] { return std::string(R"({"12":"開始","13":""})"); };
    }

    LocallizationText& Label(int id, bool withWidget = true) {
        Engine::GameObject& go = Engine::GameObject::Create("Label");
        // Must come before the component is added: on an active object it would wake before textId
        // and textComponent are set.
        go.SetActive(false);
        text = &Engine::RectTransform::Of(go).GetGameObject().AddComponent<Engine::Text>();
        text->SetText("Start");
        auto& label = go.AddComponent<LocallizationText>();
        // Without the reference the widget still sits on the same object, which lets a test show
        // that the component doesn't search for one itself. Each call also points `text` at the
        // new widget.
        label.textId = id;
        if (withWidget) {
            label.textComponent = text;
        }
        return label;
    }

    Engine::Text* text = nullptr;
};

// A known but empty text, id 13, clears the widget. An unknown id or a missing widget reference
// leaves "Start" standing.
TEST_F(LocallizationComponentTest, CreationFillsTheWidgetOnlyWithAKnownText) {
    struct Case {
        int id;
        bool withWidget;
        std::string expected;
    };
    for (const Case& c :
         {Case{12, true, "開始"}, Case{99, true, "Start"}, Case{12, false, "Start"}, Case{13, true, ""}}) {
        SCOPED_TRACE(c.id);
        LocallizationText& label = Label(c.id, c.withWidget);
        EXPECT_EQ(text->GetText(), "Start") << "nothing before creation";
        label.GetGameObject().SetActive(true);
        EXPECT_EQ(text->GetText(), c.expected);
    }
}

TEST_F(LocallizationComponentTest, SimplifiedChineseStoredLeavesTheWidgetUntouched) {
    // Stored before activation, since the label decides at that moment; with 0 stored, even the
    // known id 12 is not applied.
    Engine::PlayerPrefs::SetInt("SetLanguage", 0);
    LocallizationText& label = Label(12);
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(text->GetText(), "Start");
}

TEST_F(LocallizationComponentTest, ChecksOnceOnCreationNotOnEnableOrPerFrame) {
    LocallizationText& label = Label(12);
    label.GetGameObject().SetActive(true);
    // A marker: another lookup during the steps below would overwrite it. Only the explicit call
    // to CheckLocallization does.
    text->SetText("Edited");
    label.SetEnabled(false);
    label.SetEnabled(true);
    label.GetGameObject().SetActive(false);
    label.GetGameObject().SetActive(true);
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(text->GetText(), "Edited");
    label.CheckLocallization();
    EXPECT_EQ(text->GetText(), "開始");
}

TEST_F(LocallizationComponentTest, DestroyedWidgetIsSkipped) {
    LocallizationText& label = Label(12);
    // The label still holds its reference, which reads as null once the widget is destroyed, so
    // activation has to cope with that.
    Engine::Object::DestroyImmediate(text);
    label.GetGameObject().SetActive(true);
    EXPECT_FALSE(label.textComponent.Get());
}

TEST_F(LocallizationComponentTest, TemplateCopyWakesWithItsFieldsAndItsOwnWidget) {
    // The fields must be registered before Instantiate, which relies on the registration to carry
    // textId and the widget reference over to the copy.
    Engine::UIFieldRegistration::Register();
    LocallizationText::RegisterFields();
    LocallizationText& original = Label(12);
    Engine::Text* originalText = text;
    original.GetGameObject().SetActive(true);
    // Puts back the text that activation replaced. If the copy still pointed at the original's
    // widget, the last check would find that one changed.
    originalText->SetText("Start");
    Engine::GameObject& copy = Engine::Template::Instantiate(original.GetGameObject());
    auto* label = copy.GetComponent<LocallizationText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textId, 12);
    ASSERT_EQ(label->textComponent.Get(), copy.GetComponent<Engine::Text>());
    EXPECT_EQ(label->textComponent->GetText(), "開始");
    EXPECT_EQ(originalText->GetText(), "Start");
}

} // namespace
