#include "engine/core/Transform.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "foundation/loaders/LoaderObject.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;

// The panel template of this folder's content: a close button that hides the popup and sets the status
// text, a toggle that shows its icon, a name field that copies its text to the status when edited.
class StoredListenerTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        const auto source = std::filesystem::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "ui" /
                            "editing" / "fixtures" / "content";
        ASSERT_EQ(RunPacker(source, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
    }

    static GameObject& Child(GameObject& go, int index) {
        return go.GetTransform().GetChild(index).GetGameObject();
    }
};

TEST_F(StoredListenerTest, StoredCallsRunOnTheCloneBeforeRunTimeListeners) {
    auto loader = Quern::LoaderFactory::LoadObject("ui/panel.prefab", Quern::LoaderMode::Sync);
    ASSERT_TRUE(loader->IsSuccess());
    GameObject* original = loader->Asset();
    GameObject* clone = loader->GetClone();
    ASSERT_NE(original, nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, original);
    Engine::PlayerLoop::RunFrame();

    auto* button = Child(*clone, 2).GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 3);
    button->onClick.RemoveAllListeners(); // drops run-time listeners only
    auto* status = Child(*clone, 1).GetComponent<Engine::Text>();
    std::string seen;
    button->onClick.AddListener([&] {
        seen = std::string(Child(*clone, 0).ActiveSelf() ? "shown" : "hidden") + "," + status->GetText();
    });
    LogCapture log;
    button->Press();
    EXPECT_EQ(seen, "hidden,closed");
    bool warned = false;
    for (const auto& e : log.Take()) {
        warned |= e.type == Engine::LogType::Warning && e.message.find("Explode") != std::string::npos;
    }
    EXPECT_TRUE(warned) << "an unknown method is reported, the other calls still run";
    // The stored targets were remapped to the clone: the original is untouched.
    EXPECT_TRUE(Child(*original, 0).ActiveSelf());
    EXPECT_EQ(Child(*original, 1).GetComponent<Engine::Text>()->GetText(), "open");

    // Calls without their own argument take the event's value.
    auto* toggle = Child(*clone, 3).GetComponent<Engine::Toggle>();
    toggle->SetIsOn(false);
    EXPECT_FALSE(Child(*clone, 4).ActiveSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(Child(*clone, 4).ActiveSelf());
    auto* field = Child(*clone, 5).GetComponent<Engine::InputField>();
    field->ActivateInputField();
    field->ProcessTyping("Ann\n");
    EXPECT_EQ(status->GetText(), "Ann");
    EXPECT_TRUE(Child(*original, 4).ActiveSelf());
}

} // namespace
