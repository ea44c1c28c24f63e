/*
 * Lets Lua chunks take part in the canvas update and checks both directions of the binding: script
 * functions added to static engine events, and an enumeration property read and written by a
 * script. A test sends chunks through the fixture's Lua state, advances the engine with the player
 * loop or a forced canvas update, and reads results back as strings. Lua globals carry handlers,
 * counters and records from one chunk to the next, so the order of the chunks within a test
 * matters.
 */
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/editing/UIEditFixture.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "support/BoundLuaState.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace Engine;

namespace {

// The canvas and rect-transform static events and the render mode, from a bound script state.
class CanvasEventsLuaTest : public UIEditFixture {
protected:
    void SetUp() override {
        UIEditFixture::SetUp();
        lua.emplace();
    }
    // The base fixture starts before the Lua state and stops after it, so the state lives wholly
    // inside the engine's own set-up.
    void TearDown() override {
        // The static events must not outlive the state their script handlers live in.
        Canvas::willRenderCanvases.Clear();
        RectTransform::reapplyDrivenProperties.Clear();
        lua.reset();
        UIEditFixture::TearDown();
    }

    template <class T> void SetGlobal(const char* name, T* obj) { lua->SetGlobal(name, obj); }
    std::string Run(const std::string& chunk) { return lua->Lua(chunk); }

    // Optional, so that the state can be built in SetUp and destroyed at a chosen point of
    // TearDown instead of with the fixture object.
    std::optional<BoundLuaState> lua;
};

TEST_F(CanvasEventsLuaTest, WillRenderCanvasesRunsEachCycleBeforeLayout) {
    // The counter table is handed over with the function and arrives as self, so the count is kept
    // there. The handler stays in a global because the later subtraction has to name the same one.
    Run("order = {}\n"
        "counter = {n = 0}\n"
        "handler = Engine.Canvas.WillRenderCanvases(function(self)\n"
        "  self.n = self.n + 1\n"
        "  order[#order + 1] = 'render'\n"
        "end, counter)\n"
        "Engine.Canvas.willRenderCanvases = Engine.Canvas.willRenderCanvases + handler");
    // The C++ listener writes into the same Lua table, which puts both events in one sequence. It
    // captures the fixture and TearDown does not clear this event, hence the removal by id at the
    // end.
    const int layout =
        CanvasUpdateRegistry::LayoutComplete().Add([this] { Run("order[#order + 1] = 'layout'"); });
    // One frame and one forced update make two cycles, so the handler counts 2 and the pair
    // render, layout appears twice.
    PlayerLoop::RunFrame();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Run("return counter.n .. ':' .. table.concat(order, ',')"), "2:render,layout,render,layout");

    Run("Engine.Canvas.willRenderCanvases = Engine.Canvas.willRenderCanvases - handler");
    PlayerLoop::RunFrame();
    EXPECT_EQ(Run("return tostring(counter.n)"), "2");
    EXPECT_FALSE(Canvas::willRenderCanvases.HasHandlers());
    CanvasUpdateRegistry::LayoutComplete().Remove(layout);
}

TEST_F(CanvasEventsLuaTest, ReapplyDrivenPropertiesPassesTheRectAndTheLayoutRestoresIt) {
    RectTransform& column =
        Rect("Column", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 300});
    auto& group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    RectTransform& cell = Rect("Cell", &column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 10});
    // The first frame gives the cell the column's width, 100, in place of its own 40.
    PlayerLoop::RunFrame();
    ASSERT_FLOAT_EQ(cell.GetRect().width, 100);
    SetGlobal("cell", &cell);
    Run("seen = {}\n"
        "Engine.RectTransform.reapplyDrivenProperties = Engine.RectTransform.reapplyDrivenProperties +\n"
        "  Engine.RectTransform.ReapplyDrivenProperties(function(rt) seen[#seen + 1] = rt end)");

    // A change the layout does not hear of stays until the rect is re-applied.
    cell.SetSizeDelta({40, 10});
    PlayerLoop::RunFrame();
    ASSERT_FLOAT_EQ(cell.GetRect().width, 40);
    // Sending the event reaches the script, which records the rect, and also brings the layout
    // back in: width is 40 before it and 100 after the next frame.
    RectTransform::SendReapplyDrivenProperties(cell);
    EXPECT_EQ(Run("return tostring(#seen) .. tostring(seen[1] == cell)"), "1true");
    PlayerLoop::RunFrame();
    EXPECT_FLOAT_EQ(cell.GetRect().width, 100) << "the layout applied its width again";
}

TEST_F(CanvasEventsLuaTest, RenderModeIsAnEnumeration) {
    auto* c = canvas->GetGameObject().GetComponent<Canvas>();
    SetGlobal("canvas", c);
    // The expected text joins three answers: the canvas began as an overlay, number 1 converts to
    // ScreenSpaceCamera, and WorldSpace has the number 2.
    EXPECT_EQ(Run("local M = Engine.RenderMode\n"
                  "local before = canvas.renderMode == M.ScreenSpaceOverlay\n"
                  "canvas.renderMode = M.WorldSpace\n"
                  "return tostring(before) .. tostring(M.IntToEnum(1) == M.ScreenSpaceCamera) .. "
                  "M.WorldSpace:ToInt()"),
              "truetrue2");
    EXPECT_EQ(c->renderMode, RenderMode::WorldSpace);
}

} // namespace
