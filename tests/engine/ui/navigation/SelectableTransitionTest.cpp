/*
 * Checks what a button shows when the pointer, the selection or its own switches change its state,
 * by sprite swap and by animator trigger. SetUp builds the button, and each test picks a
 * transition kind, then moves through the states with simulated mouse input and direct calls. The
 * results are read from the image's sprites or from the animator's trigger parameters. Both tests
 * depend on the order of their steps, since a press leaves the button selected and later steps
 * start from there.
 */
#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A button at (500, 500) on a screen canvas whose target graphic is its own image.
class SelectableTransitionTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        RectTransform& canvas = MakeRect("canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        canvas.GetGameObject().AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
        RectTransform& rt = MakeRect("button", &canvas);
        rt.GetTransform().SetPosition({500, 500, 0});
        image = &rt.GetGameObject().AddComponent<Image>();
        button = &rt.GetGameObject().AddComponent<Button>();
        button->targetGraphic = image;
        // Five separate sprites, so comparing pointers tells which one is shown. The members own
        // them; the image and the sprite state are given plain pointers.
        for (auto* s : {&idle, &hover, &down, &on, &off}) {
            *s = std::make_shared<Sprite>();
        }
        image->SetSprite(idle.get());
    }

    Image* image = nullptr;
    Button* button = nullptr;
    std::shared_ptr<Sprite> idle, hover, down, on, off;
};

TEST_F(SelectableTransitionTest, SpriteSwapFollowsThePointerAndTheSelection) {
    button->transition = Selectable::Transition::SpriteSwap;
    button->spriteState = {hover.get(), down.get(), on.get(), off.get()};
    Mouse({10, 10});
    EXPECT_EQ(image->ActiveSprite(), idle.get());
    Mouse({500, 500});
    EXPECT_EQ(image->GetOverrideSprite(), hover.get());
    Mouse({500, 500}, +1);
    EXPECT_EQ(image->GetOverrideSprite(), down.get());
    // Released over it: the press selected it, and selection outranks the hover.
    Mouse({500, 500}, -1);
    EXPECT_EQ(image->GetOverrideSprite(), on.get());
    Mouse({10, 10});
    EXPECT_EQ(image->GetOverrideSprite(), on.get());
    // A press on nothing deselects it: back to the image's own sprite.
    Mouse({10, 10}, +1);
    Mouse({10, 10}, -1);
    EXPECT_EQ(image->GetOverrideSprite(), nullptr);
    EXPECT_EQ(image->ActiveSprite(), idle.get());
    button->SetInteractable(false);
    EXPECT_EQ(image->GetOverrideSprite(), off.get());
    // A state without a sprite shows the image's own; switching the button off clears the swap.
    button->spriteState.disabledSprite = nullptr;
    // Switching on and off again enters the disabled state anew, this time without a sprite for
    // it.
    button->SetInteractable(true);
    button->SetInteractable(false);
    EXPECT_EQ(image->GetOverrideSprite(), nullptr);
    button->spriteState.disabledSprite = off.get();
    button->SetInteractable(true);
    Mouse({500, 500});
    EXPECT_EQ(image->GetOverrideSprite(), hover.get());
    button->SetEnabled(false);
    EXPECT_EQ(image->GetOverrideSprite(), nullptr);
}

TEST_F(SelectableTransitionTest, AnimationSetsTheStateTriggerAndResetsTheOthers) {
    auto& animator = button->GetGameObject().AddComponent<Animator>();
    nlohmann::json params = nlohmann::json::array();
    for (const char* t : {"Normal", "Highlighted", "Push", "Selected", "Disabled"}) {
        params.push_back({{"name", t}, {"type", "trigger"}});
    }
    // One state and no transitions, so nothing in the controller uses up a trigger: once set it
    // stays on until the button resets it, and GetBool can read it after the frame.
    const auto controller = AnimatorController::FromJson(
        {{"parameters", params}, {"layers", {{{"states", {{{"name", "Normal"}}}}}}}});
    animator.SetRuntimeAnimatorController(controller.get());
    // The parameters have to survive the animator being switched off and on below, or the check
    // there could not tell what the button did.
    animator.keepAnimatorStateOnDisable = true;
    button->transition = Selectable::Transition::Animation;
    // The other triggers keep their default names, which match the parameters declared above.
    button->animationTriggers.pressedTrigger = "Push";
    const std::vector<std::string> all{"Normal", "Highlighted", "Push", "Selected", "Disabled"};
    // Lists the triggers that are on; a single name in the result means the others were reset.
    auto set = [&] {
        std::vector<std::string> out;
        for (const auto& t : all) {
            if (animator.GetBool(t)) {
                out.push_back(t);
            }
        }
        return out;
    };
    Mouse({500, 500});
    EXPECT_EQ(set(), std::vector<std::string>{"Highlighted"});
    Mouse({500, 500}, +1);
    EXPECT_EQ(set(), std::vector<std::string>{"Push"});
    Mouse({500, 500}, -1);
    EXPECT_EQ(set(), std::vector<std::string>{"Selected"});
    // The animator hears nothing while switched off; an empty trigger sets nothing.
    animator.SetEnabled(false);
    // Disabled is not set and Selected not reset, as the animator is off at this moment.
    button->SetInteractable(false);
    animator.SetEnabled(true);
    EXPECT_EQ(set(), std::vector<std::string>{"Selected"});
    button->animationTriggers.normalTrigger.clear();
    // Switching the button off returns it to the normal state, whose trigger name is now empty, so
    // Selected is not even reset.
    button->SetEnabled(false);
    EXPECT_EQ(set(), std::vector<std::string>{"Selected"});
    button->animationTriggers.normalTrigger = "Normal";
    button->SetEnabled(true);
    // With the name restored, the same step sets Normal and clears the rest.
    button->SetEnabled(false);
    EXPECT_EQ(set(), std::vector<std::string>{"Normal"});
    // The triggers are the engine's hashes of the names.
    EXPECT_FALSE(animator.GetBool("normal"));
}

} // namespace
