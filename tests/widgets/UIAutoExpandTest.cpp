/*
 * Checks that the expanding highlight visits a holder's images one at a time, by looking for the
 * image that currently has the shared expand material assigned. The holder is built while
 * inactive, so its images are in place before activation starts the cycle. The clock is read just
 * before activation, and the offsets in the timeline count from that moment.
 */
#include "widgets/UIAutoExpand.h"

#include "GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <gtest/gtest.h>

using Quern::UI::UIAutoExpand;

TEST_F(UIFixture, AutoExpandPulsesEachImageForASecondThenRestsFiveSeconds) {
    Engine::GameObject& cam = Engine::GameObject::Create("UICamera");
    auto& camera = cam.AddComponent<Engine::Camera>();
    Engine::RectTransform& root = MakeRect("Canvas");
    auto& canvas = root.GetGameObject().AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    Engine::RectTransform& holder = MakeRect("Badges", &root);
    holder.GetGameObject().SetActive(false);
    std::vector<Engine::Image*> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(&MakeRect("Badge", &holder).GetGameObject().AddComponent<Engine::Image>());
    }
    auto& expand = holder.GetGameObject().AddComponent<UIAutoExpand>();
    const double start = Engine::Time::TimeExact();
    holder.GetGameObject().SetActive(true);
    ASSERT_EQ(expand.ImageCount(), 3);
    // Gives the index of the image carrying the shared material, or -1 when none does.
    const auto pulsing = [&] {
        int which = -1;
        for (int i = 0; i < 3; ++i) {
            if (images[static_cast<size_t>(i)]->AssignedMaterial() == UIAutoExpand::UIExpandMat()) {
                EXPECT_EQ(which, -1) << "one image at a time";
                which = i;
            }
        }
        return which;
    };
    // Three images at one second each and a rest of five make a cycle of 8 seconds. So 7.9 is
    // still in the rest, and 8.5 is half a second into image 0 of the second cycle.
    const std::pair<double, int> timeline[] = {{0.5, 0}, {1.5, 1}, {2.5, 2}, {3.5, -1}, {7.9, -1}, {8.5, 0}};
    for (const auto& [at, expected] : timeline) {
        RunTo(start, at);
        EXPECT_EQ(pulsing(), expected) << at;
    }
    EXPECT_FLOAT_EQ(UIAutoExpand::UIExpandMat()->GetFloat(Engine::PropertyId::Of("_TimeScale")), 1);
    holder.GetGameObject().SetActive(false);
    RunFor(2);
    EXPECT_EQ(pulsing(), 0); // disabled: the current image keeps the material until the cycle restarts
    // Destroying the component takes the material off the image, which disabling alone did not do.
    Engine::Object::DestroyImmediate(&expand);
    EXPECT_EQ(pulsing(), -1);
}
