/*
 * Feeds hand-made SDL events through the window's input translation and checks what the engine's
 * static Input reports after a frame. The helpers build the events; Frame hands them over and runs
 * the player loop, so a test alternates between frames and expectations. State carries over
 * between the frames of one test: a button, finger or key stays down until its release event
 * comes, so the order of the Frame calls matters.
 */
#include "engine/platform/window/WindowInput.h"

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// SDL events made by hand: the translation needs no display.
class WindowInputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        input.SetSize(320, 240, 320, 240);
    }
    // One frame of the window: its events, then the frame that applies them.
    void Frame(const std::vector<SDL_Event>& events) {
        // BeginFrame opens the batch and Flush closes it before the player loop runs. Input is
        // read only after that, so expectations belong after Frame has returned.
        input.BeginFrame();
        for (const SDL_Event& e : events) {
            input.Handle(e);
        }
        input.Flush();
        PlayerLoop::RunFrame();
    }
    // The position is in window coordinates, whose y grows downwards: y = 20 in a window 240 high
    // is read back as 239 - 20 = 219.
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.key.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // Writes each touch as "id@x,y:phase " with a trailing space, so one string compares the
    // number, order, place and phase of the touches. The casts cut off fractions of a pixel.
    static std::string Touches() {
        std::string s;
        for (const Touch& t : Input::Touches()) {
            s += std::to_string(t.fingerId) + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
                 std::to_string(static_cast<int>(t.position.y)) + ":" +
                 std::to_string(static_cast<int>(t.phase)) + " ";
        }
        return s;
    }

    WindowInput input;
};

} // namespace

TEST_F(WindowInputTest, KeysTakeTheEngineCodes) {
    // Keys whose SDL code is a plain character code keep it (a is 97), while arrows, function keys
    // and modifiers need a mapping. A key without an engine code gives 0.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_a, 97},        {SDLK_w, 119},      {SDLK_0, 48},         {SDLK_SPACE, 32},   {SDLK_RETURN, 13},
        {SDLK_BACKSPACE, 8}, {SDLK_ESCAPE, 27},  {SDLK_DELETE, 127},   {SDLK_UP, 273},     {SDLK_LEFT, 276},
        {SDLK_F1, 282},      {SDLK_F12, 293},    {SDLK_KP_ENTER, 271}, {SDLK_LSHIFT, 304}, {SDLK_RCTRL, 305},
        {SDLK_LGUI, 310},    {SDLK_AUDIOPLAY, 0}};
    for (auto [sdl, code] : cases) {
        EXPECT_EQ(WindowInput::KeyCodeOf(sdl), code) << SDL_GetKeyName(sdl);
    }
}

// Screen pixels count from the bottom row; the left button drives finger 0, and a click shorter than a
// frame keeps it down for that frame.
TEST_F(WindowInputTest, TheMouseIsAPointerAndAFinger) {
    Frame({Button(SDL_MOUSEBUTTONDOWN, 0, 0), Button(SDL_MOUSEBUTTONUP, 0, 0)});
    EXPECT_EQ(Input::MousePosition(), (Vector2{0, 239}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Touches(), "0@0,239:0 ");
    Frame({});
    // The release arrived together with the press, yet the touch ends (phase 3) only here, one
    // frame later, so that its beginning is seen first.
    EXPECT_EQ(Touches(), "0@0,239:3 ");

    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 40;
    Frame({Button(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_EQ(Touches(), "0@10,219:0 ");
    Frame({motion, motion});
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 199}));
    EXPECT_EQ(Touches(), "0@100,199:1 ");
    Frame({Button(SDL_MOUSEBUTTONUP, 100, 40)});
    EXPECT_EQ(Touches(), "0@100,199:3 ");

    // A window drawn at twice its size in pixels.
    input.SetSize(320, 240, 640, 480);
    motion.motion.x = 160;
    motion.motion.y = 0;
    // Positions scale by pixels over window size: x is 160 * 2 = 320, and the window's top row
    // becomes pixel row 480 - 1 = 479.
    Frame({motion});
    EXPECT_EQ(Input::MousePosition(), (Vector2{320, 479}));

    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Frame({wheel});
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, -120}));
    // One wheel notch counts 120. A flipped wheel reverses the sign, so the same y of -1 now gives
    // +120.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Frame({wheel});
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 120}));
}

TEST_F(WindowInputTest, FingersKeysTextAndControllers) {
    SDL_Event finger{};
    finger.tfinger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Frame({finger});
    // SDL gives finger positions as fractions of the window: 0.5 * 320 = 160 and 239 - 0.25 * 240
    // = 179. SDL's id 1234 becomes the small id 1, since 0 is the mouse's finger.
    EXPECT_EQ(Touches(), "1@160,179:0 ");
    finger.tfinger.fingerId = 99;
    Frame({finger});
    // The first finger sent nothing in this frame, so it is stationary (phase 2) while the second
    // begins.
    EXPECT_EQ(Touches(), "1@160,179:2 2@160,179:0 ");
    finger.tfinger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 1234;
    Frame({finger});
    EXPECT_EQ(Touches(), "1@160,179:3 2@160,179:2 ");

    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xc3\xa9");
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    repeat.key.repeat = 1;
    Frame({Key(SDL_KEYDOWN, SDLK_w), text, Key(SDL_KEYDOWN, SDLK_BACKSPACE), repeat});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    // The W press adds no text, because characters come from the text event. Backspace adds \b for
    // the press and again for the repeat.
    EXPECT_EQ(Input::InputString(), "\xc3\xa9\b\b");
    Frame({Key(SDL_KEYUP, SDLK_w)});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // No release was sent for Backspace, so it is still held two frames on.
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));

    SDL_Event axis{};
    axis.caxis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 32767; // pushed down
    SDL_Event right = axis;
    right.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    right.caxis.value = -16384;
    SDL_Event button{};
    button.cbutton.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    Frame({axis, right, button});
    // SDL counts a stick pushed down as positive and the engine's vertical axis counts up as
    // positive, hence -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    EXPECT_NEAR(Input::GetAxis("Right_4"), -0.5f, 0.001f);
    EXPECT_TRUE(Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + 7)));
    axis.caxis.value = 3000; // resting in the dead zone
    Frame({axis});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(WindowInput::AxisNameOf(SDL_CONTROLLER_AXIS_RIGHTY, false), "Right_4");
}
