/*
 * Checks how the selection moves between buttons, first by asking a button for its neighbours and
 * then by injecting keys and running frames. A key goes through the input module to the selected
 * object, which may use up its per-frame update and so keep the module from moving the selection
 * or sending submit and cancel. The buttons are named by column and row, and the tests read the
 * selection back by those names.
 */
#include "engine/core/math/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ICancelHandler.h"
#include "engine/ui/events/ISubmitHandler.h"
#include "engine/ui/events/IUpdateSelectedHandler.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "support/UIFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records submit and cancel; uses the per-frame update while `greedy`.
class KeyRecorder : public Behaviour,
                    public ISubmitHandler,
                    public ICancelHandler,
                    public IUpdateSelectedHandler {
public:
    std::string_view TypeName() const override { return "KeyRecorder"; }
    void OnSubmit(PointerEventData&) override { events.push_back("submit"); }
    void OnCancel(PointerEventData&) override { events.push_back("cancel"); }
    // Using the event tells the input module that this object has taken the frame's keys.
    void OnUpdateSelected(PointerEventData& data) override {
        if (greedy) {
            data.Use();
        }
    }
    std::vector<std::string> events;
    bool greedy = false;
};

// A 3 x 3 grid of 100 x 100 buttons, 200 apart, with the bottom-left one at (300, 300).
class NavigationTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject& es = GameObject::Create("EventSystem");
        system = &es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        RectTransform& canvas = MakeRect("canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Column first, then row, counted from the bottom: grid[2][0] is b20 at (700,
                // 300), and up leads to the next higher row.
                RectTransform& rt = MakeRect("b" + std::to_string(col) + std::to_string(row), &canvas);
                rt.GetTransform().SetPosition({300.0f + 200 * col, 300.0f + 200 * row, 0});
                rt.GetGameObject().AddComponent<Image>();
                // Row by row from the bottom, which is also the order in which the buttons are
                // enabled; ties between neighbours are settled by it.
                grid[col][row] = &rt.GetGameObject().AddComponent<Button>();
            }
        }
    }
    // Runs one frame so the change takes effect before returning. The key stays down until a call
    // with false, and a held arrow repeats.
    static void Key(KeyCode key, bool pressed) {
        Input::InjectKey(key, pressed);
        PlayerLoop::RunFrame();
    }
    std::string Selected() const {
        GameObject* go = system->CurrentSelectedGameObject();
        return go != nullptr ? go->Name() : "none";
    }

    EventSystem* system = nullptr;
    Button* grid[3][3] = {}; // [column][row]
};

TEST_F(NavigationTest, AutomaticPicksTheNearestNeighbourInEachDirection) {
    Button* centre = grid[1][1];
    EXPECT_EQ(centre->FindSelectableOnLeft(), grid[0][1]);
    EXPECT_EQ(centre->FindSelectableOnRight(), grid[2][1]);
    EXPECT_EQ(centre->FindSelectableOnUp(), grid[1][2]);
    EXPECT_EQ(centre->FindSelectableOnDown(), grid[1][0]);
    // Edges lead nowhere.
    EXPECT_EQ(grid[0][0]->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(grid[0][0]->FindSelectableOnDown(), nullptr);
    EXPECT_EQ(grid[2][2]->FindSelectableOnUp(), nullptr);
    // From a corner, straight ahead beats the nearer diagonal.
    EXPECT_EQ(grid[0][0]->FindSelectableOnRight(), grid[1][0]);

    // Neighbours that cannot take the selection are passed over for the next one behind them.
    grid[2][1]->SetInteractable(false);
    grid[0][1]->navigation.mode = Navigation::Mode::None;
    grid[1][0]->SetEnabled(false);
    // Ties go to the one enabled first (the lower row).
    EXPECT_EQ(centre->FindSelectableOnRight(), grid[2][0]);
    // b00 at (300, 300) and b02 at (300, 700) are equally far from the centre, and b00 was enabled
    // first.
    EXPECT_EQ(centre->FindSelectableOnLeft(), grid[0][0]);
    EXPECT_EQ(centre->FindSelectableOnDown(), grid[0][0]);
    EXPECT_EQ(grid[1][2]->FindSelectableOnDown(), centre);

    // A rotated selectable looks along its own axes.
    grid[2][1]->SetInteractable(true);
    // A quarter turn anticlockwise points the button's right side up the screen. b21 can be
    // selected again, so an unturned search would return that instead.
    centre->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(centre->FindSelectableOnRight(), grid[1][2]);
}

TEST_F(NavigationTest, ModesLimitTheAxesAndExplicitUsesItsTargets) {
    Button* centre = grid[1][1];
    centre->navigation.mode = Navigation::Mode::Horizontal;
    EXPECT_EQ(centre->FindSelectableOnRight(), grid[2][1]);
    EXPECT_EQ(centre->FindSelectableOnUp(), nullptr);
    centre->navigation.mode = Navigation::Mode::Vertical;
    EXPECT_EQ(centre->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(centre->FindSelectableOnDown(), grid[1][0]);
    centre->navigation.mode = Navigation::Mode::Explicit;
    // Up and to the left of the centre, where no search to the right would find it, so the result
    // can come from the target alone. Targets left unset give null instead of falling back to a
    // search.
    centre->navigation.selectOnRight = grid[0][2];
    EXPECT_EQ(centre->FindSelectableOnRight(), grid[0][2]);
    EXPECT_EQ(centre->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(centre->FindSelectableOnUp(), nullptr);

    // Through the keys: right follows the explicit target.
    centre->Select();
    Key(KeyCode::RightArrow, true);
    EXPECT_EQ(Selected(), "b02");
    Key(KeyCode::RightArrow, false);
    // An explicit target that is switched off keeps the selection where it is.
    grid[0][2]->navigation.mode = Navigation::Mode::Explicit;
    grid[0][2]->navigation.selectOnDown = centre;
    // The selection is on b02 by now, so this switches the centre off as a target, not as the
    // selected object.
    centre->SetEnabled(false);
    Key(KeyCode::DownArrow, true);
    EXPECT_EQ(Selected(), "b02");
}

TEST_F(NavigationTest, ArrowKeysMoveTheSelectionAndRepeatWhileHeld) {
    grid[0][0]->Select();
    Key(KeyCode::RightArrow, true);
    EXPECT_EQ(Selected(), "b10");
    // Held: nothing more until the repeat delay (half a second, 15 frames) has passed...
    for (int i = 0; i < 14; ++i) {
        PlayerLoop::RunFrame();
    }
    EXPECT_EQ(Selected(), "b10");
    // With the 14 frames above this makes 16 since the press, past the 15 of the delay. b20 is in
    // the last column, so a further repeat would have nowhere to go.
    for (int i = 0; i < 2; ++i) {
        PlayerLoop::RunFrame();
    }
    EXPECT_EQ(Selected(), "b20");
    Key(KeyCode::RightArrow, false);
    // ...a fresh press moves at once.
    Key(KeyCode::UpArrow, true);
    EXPECT_EQ(Selected(), "b21");
    Key(KeyCode::UpArrow, false);
    Key(KeyCode::LeftArrow, true);
    EXPECT_EQ(Selected(), "b11");
    Key(KeyCode::LeftArrow, false);
    // Opposite arrows cancel out.
    Input::InjectKey(KeyCode::LeftArrow, true);
    // Both keys go down before one shared frame. The Key helper would run a frame after the first
    // and move the selection to b01.
    Input::InjectKey(KeyCode::RightArrow, true);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Selected(), "b11");
    Input::InjectKey(KeyCode::LeftArrow, false);
    Input::InjectKey(KeyCode::RightArrow, false);
    // Lets the releases register, so the next arrow counts as a fresh press and only the switch
    // below can stop it.
    PlayerLoop::RunFrame();
    // Without navigation events the keys do nothing.
    system->sendNavigationEvents = false;
    Key(KeyCode::DownArrow, true);
    EXPECT_EQ(Selected(), "b11");
}

TEST_F(NavigationTest, SubmitAndCancelReachTheSelectedObjectUnlessItUsesTheFrame) {
    auto& keys = grid[1][1]->GetGameObject().AddComponent<KeyRecorder>();
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    // Nothing is selected yet, so the submit has no receiver, even though the recorder exists.
    EXPECT_TRUE(keys.events.empty());
    grid[1][1]->Select();
    for (KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::Escape}) {
        Key(key, true);
        Key(key, false);
    }
    EXPECT_EQ(keys.events, (std::vector<std::string>{"submit", "submit", "cancel"}));
    // An object that uses its per-frame update keeps the keys to itself.
    keys.greedy = true;
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    Key(KeyCode::RightArrow, true);
    EXPECT_EQ(keys.events.size(), 3U);
    EXPECT_EQ(Selected(), "b11");
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButtonAndAFocusedFieldKeepsTheArrows) {
    int clicks = 0;
    grid[1][1]->onClick.AddListener([&clicks] { ++clicks; });
    grid[1][1]->Select();
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    EXPECT_EQ(clicks, 1);

    // The field shares the button's object, so b11 stays the selected name whether the button or
    // the field handles the key.
    auto& field = grid[1][1]->GetGameObject().AddComponent<InputField>();
    field.ActivateInputField();
    Key(KeyCode::LeftArrow, true);
    Key(KeyCode::LeftArrow, false);
    EXPECT_EQ(Selected(), "b11") << "the caret moves, not the selection";
    field.DeactivateInputField();
    // Ending the edit leaves the object selected, so the arrow moves on from b11 again.
    Key(KeyCode::LeftArrow, true);
    EXPECT_EQ(Selected(), "b01");
}

} // namespace
