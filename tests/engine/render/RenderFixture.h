/*
 * Gives render tests a screen of known size, a way to build a camera on its own object, and a
 * vector comparison. Expected sizes in the tests follow from the 800 x 600 set here, such as a
 * half-width texture of 400.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "support/EngineFixture.h"

#include <cmath>

// Fresh render state: an 800 x 600 screen, empty render log, pool and global shader values.
class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetResolution(800, 600);
    }

    static Engine::Camera& MakeCamera(std::string_view name, Engine::Vector3 position = {},
                                      Engine::Vector3 euler = {}) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Engine::Camera>();
    }
};

// Compares each axis by itself, so a failure names the one that is off.
inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
