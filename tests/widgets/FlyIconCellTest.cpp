/*
 * Checks that the flight path set on a FlyIconCell is still there after its object is stored as a
 * template and instantiated again.
 */
#include "widgets/FlyIconCell.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "support/UIFixture.h"

#include <gtest/gtest.h>

using Quern::UI::FlyIconCell;

TEST_F(UIFixture, FlyIconCellPathSurvivesTheTemplate) {
    FlyIconCell::RegisterFields();
    Engine::RectTransform& rect = MakeRect("Cell");
    auto& cell = rect.GetGameObject().AddComponent<FlyIconCell>();
    cell.startAnchor = {0.25f, 1};
    cell.startPosition = {-40.5f, 12};
    cell.endAnchor = {1, 0.75f};
    cell.endPosition = {300, -7.25f};
    cell.flyTime = 0.8f;

    const nlohmann::json stored = Engine::Template::Store(rect.GetGameObject());
    // The anchor has to be written as a plain array of two numbers; the whole JSON is printed if
    // it is not.
    EXPECT_NE(stored.dump().find("[0.25,1.0]"), std::string::npos) << stored.dump();
    auto* copy = Engine::Template::Instantiate(rect.GetGameObject()).GetComponent<FlyIconCell>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->startAnchor, cell.startAnchor);
    EXPECT_EQ(copy->startPosition, cell.startPosition);
    EXPECT_EQ(copy->endAnchor, cell.endAnchor);
    EXPECT_EQ(copy->endPosition, cell.endPosition);
    // The anchors and positions are exact in binary and can be compared for equality; 0.8 is not,
    // hence the float comparison.
    EXPECT_FLOAT_EQ(copy->flyTime, 0.8f);
}
