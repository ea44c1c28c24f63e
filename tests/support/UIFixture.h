/*
 * Lets UI tests build trees of rectangles, drive them with injected mouse input one frame at a
 * time, and compare the resulting vectors with a tolerance of 0.001.
 */
#pragma once

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/RectTransform.h"

#include <cmath>
#include <string_view>

// A fresh engine on a 1920 × 1080 screen, with helpers for building UI trees.
class UIFixture : public EngineFixture {
protected:
    // Moves the mouse, optionally presses (+1) or releases (-1) the left button, and runs a frame.
    static void Mouse(Engine::Vector2 at, int press = 0) {
        // The position goes in before the button, so a press in the same frame belongs to the new
        // place. A click takes two calls, with press 1 and then -1, and so two frames.
        Engine::Input::InjectMousePosition(at);
        if (press != 0) {
            Engine::Input::InjectMouseButton(0, press > 0);
        }
        Engine::PlayerLoop::RunFrame();
    }

    // Without a parent the object stays where Create() put it. The parent is set before the
    // RectTransform is fetched.
    static Engine::RectTransform& MakeRect(std::string_view name, Engine::RectTransform* parent = nullptr) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        if (parent != nullptr) {
            go.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        return Engine::RectTransform::Of(go);
    }
};

// The copy in v_ evaluates the argument once, so a call may be passed. The loop that runs once
// makes the macro a single statement, and both checks run even if the first fails.
#define EXPECT_VEC2_NEAR(actual, ex, ey)                                                                     \
    do {                                                                                                     \
        auto v_ = (actual);                                                                                  \
        EXPECT_NEAR(v_.x, (ex), 1e-3);                                                                       \
        EXPECT_NEAR(v_.y, (ey), 1e-3);                                                                       \
    } while (0)

// The same for three components; the value must have x, y and z.
#define EXPECT_VEC3_NEAR(actual, ex, ey, ez)                                                                 \
    do {                                                                                                     \
        auto v_ = (actual);                                                                                  \
        EXPECT_NEAR(v_.x, (ex), 1e-3);                                                                       \
        EXPECT_NEAR(v_.y, (ey), 1e-3);                                                                       \
        EXPECT_NEAR(v_.z, (ez), 1e-3);                                                                       \
    } while (0)
