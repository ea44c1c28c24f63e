#include "ui/ScrollRectUVImage.h"

#include "WidgetsFixture.h"
#include "engine/assets/Material.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/RawImage.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using UV = std::array<float, 4>;

// The view is 200 × 100 with a content of 400 × 100 whose pivot and anchors sit on the view's left edge;
// the picture is a raw image with its own material.
class ScrollRectUVImageTest : public WidgetsFixture {
protected:
    static UV Shown(Quern::UI::UIController& c) {
        return c.GetControl<Engine::RawImage>("Map/Picture")->GetMaterial().GetVector("_UVScaleOffset");
    }
};

TEST_F(ScrollRectUVImageTest, VisibleWindowReachesThePictureMaterialWhenTheViewScrolls) {
    Quern::UI::UIController& c = Open();
    auto* map = dynamic_cast<ScrollRectUVImage*>(c.GetControl(9, "Map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(c.GetControl(8, "Map"), map);
    const UV untouched = Shown(c);

    Run("map = ctrl:GetControl(9, 'Map') map:initMap(ctrl, 'Map/Picture')");
    EXPECT_EQ(map->uvImg.Get(), c.GetControl<Engine::RawImage>("Map/Picture"));
    EXPECT_EQ(map->mapController.Get(), &c);
    // Nothing has scrolled since the last update: the picture is not touched yet.
    Frames(2);
    EXPECT_EQ(Shown(c), untouched);

    Run("map.horizontalNormalizedPosition = 1");
    Frames(1);
    EXPECT_EQ(Shown(c), (UV{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(c.CachedUVScaleOffset, (UV{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(map->prePosX, 1);
    Run("map.horizontalNormalizedPosition = 0");
    Frames(1);
    EXPECT_EQ(Shown(c), (UV{0, 0, 0.5f, 1}));

    // A content as large as the view leaves the position where it was: seen only once the view is enabled
    // again.
    map->content->SetSizeDelta({200, 100});
    Frames(2);
    EXPECT_EQ(Shown(c), (UV{0, 0, 0.5f, 1}));
    map->SetEnabled(false);
    map->SetEnabled(true);
    EXPECT_EQ(Shown(c), (UV{0, 0, 1, 1}));

    // An empty content leaves the window as it was instead of dividing by zero.
    map->content->SetSizeDelta({0, 100});
    map->SetEnabled(false);
    map->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Shown(c), (UV{0, 0, 1, 1}));
    map->content->SetSizeDelta({400, 0});
    map->SetEnabled(false);
    map->SetEnabled(true);
    EXPECT_EQ(Shown(c), (UV{0, 0, 1, 1}));
    map->content->SetSizeDelta({200, 100});

    // A path without a raw image leaves the view without a picture.
    Run("map:initMap(ctrl, 'Map/Content')");
    EXPECT_EQ(map->uvImg.Get(), nullptr);
    Run("map.horizontalNormalizedPosition = 1");
    Frames(1);
    EXPECT_EQ(Shown(c), (UV{0, 0, 1, 1}));
}

} // namespace
