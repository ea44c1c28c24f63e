/*
 * Drives an on-screen joystick with injected touches, keys and axis values, and checks the start,
 * move and end events it raises. The fixture logs these as text, and its helpers run one frame
 * after each injection, so a log entry can be traced to a single step. A stick outside its dead
 * zone raises a move in every frame, even when its finger has not moved. Start and end mark
 * crossings of the dead zone, not the finger going down or up.
 */
#include "kits/touch/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

// A joystick of radius 50 with a dead zone of 0.2 centred on (100, 100), logging its events.
class JoystickTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stick = &Engine::GameObject::Create("Joystick").AddComponent<Joystick>();
        stick->radius = 50;
        stick->deadZone = 0.2f;
        stick->SetCenterScreenPosition({100, 100});
        stick->onMove.Add([this](Vector2 axis) {
            // The text is cut to four characters, not rounded: 0.7071 becomes 0.70, and a minus
            // sign costs a decimal, so -0.4 has only one.
            log.push_back("move " + std::to_string(axis.x).substr(0, 4) + " " +
                          std::to_string(axis.y).substr(0, 4));
        });
        stick->onMoveStart.Add([this] { log.push_back("start"); });
        stick->onMoveEnd.Add([this] { log.push_back("end"); });
        Frames(1);
    }
    void Touch(int finger, float x, float y, TouchPhase phase) {
        Input::InjectTouch(finger, {x, y}, phase);
        Frames(1);
    }

    Joystick* stick = nullptr;
    std::vector<std::string> log;
};

TEST_F(JoystickTest, TheHeldFingerMovesTheStickOutsideTheDeadZone) {
    Touch(1, 300, 300, TouchPhase::Began); // too far from the centre: not taken
    EXPECT_EQ(stick->Finger(), -1);
    Touch(2, 105, 100, TouchPhase::Began);
    EXPECT_EQ(stick->Finger(), 2);
    EXPECT_TRUE(log.empty()); // 0.1 of the radius: centred
    // 30 of 50 pixels gives 0.6: the axis is the plain share of the radius and is not rescaled to
    // start from 0 at the edge of the dead zone.
    Touch(2, 130, 100, TouchPhase::Moved);
    Touch(2, 100, 400, TouchPhase::Moved); // beyond the radius: length 1
    // Finger 2 is still held at full length, so this frame logs "move 0.00 1.00" a second time.
    Touch(1, 100, 150, TouchPhase::Moved); // another finger changes nothing
    Touch(2, 109, 100, TouchPhase::Moved); // back inside the dead zone (0.18)
    // Leaving the dead zone again raises a second start, although the same finger has held the
    // stick throughout.
    Touch(2, 80, 100, TouchPhase::Moved);
    Touch(2, 80, 100, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "move 0.60 0.00", "move 0.00 1.00", "move 0.00 1.00",
                                             "end", "start", "move -0.4 0.00", "end"}));
    EXPECT_EQ(stick->Finger(), -1);
    EXPECT_EQ(stick->Axis(), Vector2::Zero());
}

TEST_F(JoystickTest, HidingLetsGoAndRemoveAllListenersSilencesIt) {
    Touch(4, 100, 100, TouchPhase::Began);
    Touch(4, 140, 100, TouchPhase::Moved);
    // The end is raised inside this call; no frame runs before the log is checked.
    stick->SetVisible(false);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "move 0.80 0.00", "end"}));
    Touch(4, 150, 100, TouchPhase::Moved);
    EXPECT_EQ(stick->Finger(), -1);
    stick->SetVisible(true);
    stick->RemoveAllListeners();
    // The finger is already down and only moves, yet the visible stick takes it, because it is
    // within the radius. The stick works as before; only the log stays at its three entries.
    Touch(4, 140, 100, TouchPhase::Moved);
    EXPECT_EQ(stick->Finger(), 4);
    EXPECT_TRUE(stick->IsMoving());
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(JoystickTest, CanvasPointsAndRecentring) {
    // An overlay canvas's units are screen pixels, its rectangle centred on the screen's centre.
    Engine::GameObject& canvasGo = Engine::GameObject::Create("Canvas");
    canvasGo.AddComponent<Engine::Canvas>();
    // The canvas needs its layout before its size is read below.
    Engine::Canvas::ForceUpdateCanvases();
    stick->GetTransform().SetParent(&canvasGo.GetTransform(), false);
    const Vector2 size = Engine::RectTransform::Of(canvasGo).GetRect().Size();
    auto local = stick->ScreenToCanvasPoint(size * 0.5f + Vector2{-30, 20});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, -30, 1e-3);
    EXPECT_NEAR(local->y, 20, 1e-3);
    stick->Rect().SetAnchoredPosition({-30, 20});
    // Replaces the centre set in the fixture with the one that follows from the rectangle's place
    // on the canvas.
    stick->Recenter();
    EXPECT_NEAR(stick->CenterScreenPosition().x, size.x * 0.5f - 30, 1e-3);
    EXPECT_NEAR(stick->CenterScreenPosition().y, size.y * 0.5f + 20, 1e-3);

    Engine::GameObject& loose = Engine::GameObject::Create("Loose");
    // With no canvas above it there is nothing to convert to, so the result is empty.
    EXPECT_FALSE(loose.AddComponent<Joystick>().ScreenToCanvasPoint({1, 1}));
}

} // namespace

TEST_F(JoystickTest, WalkingKeysAndTheLeftStickPushItWhileNoFingerHoldsIt) {
    using Engine::KeyCode;
    stick->SetVisible(false); // the floating joystick between drags
    // A key stays down until it is injected as up, so W and the right arrow overlap for one frame
    // and give the diagonal (0.707, 0.707).
    auto key = [this](KeyCode k, bool down) {
        Input::InjectKey(k, down);
        Frames(1);
    };
    key(KeyCode::W, true);
    key(KeyCode::RightArrow, true); // diagonal: still 1 long
    key(KeyCode::W, false);
    key(KeyCode::RightArrow, false);
    Input::InjectAxis("Vertical", -0.5f);
    Frames(1);
    Input::InjectAxis("Vertical", 0.1f); // inside the dead zone
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "move 0.00 1.00", "move 0.70 0.70", "move 1.00 0.00",
                                             "end", "start", "move 0.00 -0.5", "end"}));
    // A finger that holds the stick wins over the keys.
    log.clear();
    stick->SetVisible(true);
    // A touch at the centre leaves the axis at zero, so any entry in the log after S is pressed
    // could only come from the key.
    Touch(2, 100, 100, TouchPhase::Began);
    key(KeyCode::S, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stick->Finger(), 2);
}
