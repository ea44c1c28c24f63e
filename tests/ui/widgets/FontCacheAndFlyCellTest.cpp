/*
 * Opens the window "Widgets" and checks two of its controls: a font cache that asks its font face
 * for characters once, and a fly cell base whose calls have no visible effect.
 */
#include "WidgetsFixture.h"
#include "engine/ui/text/UIFont.h"
#include "ui/BaseFlyCell.h"
#include "ui/DynamicFontCache.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Requests = std::vector<std::pair<std::string, int>>;

class FontCacheAndFlyCellTest : public WidgetsFixture {};

// "Cache" asks for its text; "Idle" has an empty text and "Bare" no font.
TEST_F(FontCacheAndFlyCellTest, FontCachePlacesItsTextOnceWhenFirstEnabled) {
    Quern::UI::UIController& c = Open();
    auto* cache = c.GetControl<BrixFramework::DynamicFontCache>("Cache");
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->BaseFont.Get(), nullptr);
    EXPECT_EQ(cache->FontSize, 32);
    Frames(1);
    auto face = Engine::UIFont::For(*cache->BaseFont);
    ASSERT_NE(face, nullptr);
    // The whole list is compared, so a second request to this face in the first frame would fail
    // too.
    EXPECT_EQ(face->RequestedCharacters(), (Requests{{"天地abc", 32}}));
    cache->SetEnabled(false);
    cache->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(face->RequestedCharacters().size(), 1u);
}

TEST_F(FontCacheAndFlyCellTest, FlyCellBaseDoesNothing) {
    Quern::UI::UIController& c = Open();
    auto* cell = c.GetControl<Quern::UI::BaseFlyCell>("Fly");
    ASSERT_NE(cell, nullptr);
    int calls = 0;
    cell->Init();
    cell->setFlyData({});
    // Both callbacks add to one counter, and the two frames below give a delayed call time to
    // show.
    cell->startFly([&calls] { ++calls; }, [&calls](Quern::UI::BaseFlyCell*) { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
}

} // namespace
