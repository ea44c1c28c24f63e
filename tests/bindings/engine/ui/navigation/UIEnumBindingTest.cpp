/*
 * Checks how the UI enumerations and the navigation struct look from Lua. Tests create widgets
 * under a shared canvas, publish the components as Lua globals, let a chunk read or assign their
 * properties, and then compare both the chunk's returned string and the C++ fields. Going through
 * both sides catches a conversion that is wrong in one direction only. Chunks that are meant to
 * raise an error go through a separate helper that turns the Lua exception into a boolean.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "support/BoundLuaState.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace Engine;

namespace {

// A bound script state and a UI object carrying the components whose enumerations the scripts see.
class UIEnumBindingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        lua.emplace();
        canvas = &RectTransform::Of(GameObject::Create("canvas"));
        canvas->GetGameObject().AddComponent<Canvas>();
    }
    void TearDown() override {
        // The Lua state goes first, while the engine objects behind its globals are still set up.
        lua.reset();
        EngineFixture::TearDown();
    }
    // Creates an object with a rect transform as a child of the canvas. The false argument keeps
    // its local placement instead of preserving its world position.
    GameObject& Widget(std::string_view name) {
        RectTransform& rt = RectTransform::Of(GameObject::Create(name));
        rt.GetTransform().SetParent(&canvas->GetTransform(), false);
        return rt.GetGameObject();
    }
    template <class T> void SetGlobal(const char* name, T* obj) { lua->SetGlobal(name, obj); }
    std::string Run(const std::string& chunk) { return lua->Lua(chunk); }
    // Runs the chunk directly on the state and reports whether it raised a LuaException. Another
    // kind of exception passes through and fails the test, and whatever the chunk did before its
    // error stays done.
    bool Fails(const std::string& chunk) {
        try {
            lua->State().DoString(chunk);
        } catch (const LuaException&) {
            return true;
        }
        return false;
    }

    std::optional<BoundLuaState> lua;
    // Points at the canvas made in SetUp and does not own it; Widget depends on it being set.
    RectTransform* canvas = nullptr;
};

// The chunk walks a table of enumeration, value name and expected number, checking name to number
// and number back to name. It returns the name of the first entry that disagrees, so a failure
// message says which value is wrong instead of just "not ok".
TEST_F(UIEnumBindingTest, NestedEnumerationsCarryTheEngineNumbers) {
    // Each value converts back from its number, and its number is the engine's.
    EXPECT_EQ(Run(R"(
        local UI = Engine.UI
        local checks = {
            {UI.Image.Type, "Tiled", 2}, {UI.Image.FillMethod, "Radial90", 2},
            {UI.Image.OriginHorizontal, "Right", 1}, {UI.Image.OriginVertical, "Top", 1},
            {UI.Image.Origin90, "BottomRight", 3}, {UI.Image.Origin180, "Left", 1},
            {UI.Image.Origin360, "Left", 3}, {UI.CanvasScaler.ScaleMode, "ScaleWithScreenSize", 1},
            {UI.CanvasScaler.ScreenMatchMode, "Shrink", 2}, {UI.ContentSizeFitter.FitMode, "PreferredSize", 2},
            {UI.Selectable.Transition, "SpriteSwap", 2}, {UI.Navigation.Mode, "Explicit", 4},
        }
        for _, c in ipairs(checks) do
            local e, name, n = c[1], c[2], c[3]
            if e[name]:ToInt() ~= n or e.IntToEnum(n) ~= e[name] then
                return name
            end
        end
        return "ok")"),
              "ok");
    // The classes keep their members beside the enumerations under their names.
    EXPECT_EQ(Run("return type(Engine.UI.Image.Type) .. ' ' .. tostring(Engine.UI.Image.Type.Simple ~= nil)"),
              "table true");
    // Assigning to an enumeration's value from a script has to raise an error, which keeps the
    // shared constants fixed for later chunks.
    EXPECT_TRUE(Fails("Engine.UI.Image.Type.Tiled = 1"));
}

TEST_F(UIEnumBindingTest, EnumPropertiesRoundTrip) {
    GameObject& go = Widget("w");
    auto& image = go.AddComponent<Image>();
    auto& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    auto& fitter = go.AddComponent<ContentSizeFitter>();
    auto& button = go.AddComponent<Button>();
    SetGlobal("image", &image);
    SetGlobal("scaler", &scaler);
    SetGlobal("fitter", &fitter);
    SetGlobal("button", &button);
    // Set from C++ so that the script reads a fill method it did not write itself.
    image.SetFillMethod(Image::FillMethod::Vertical);
    // The result "true3true" is made of the fill method read as Vertical, the number 3 of Filled,
    // and the transition read back as Animation.
    EXPECT_EQ(Run(R"(
        local UI = Engine.UI
        image.type = UI.Image.Type.Filled
        image.fillCenter = false
        scaler.uiScaleMode = UI.CanvasScaler.ScaleMode.ScaleWithScreenSize
        scaler.screenMatchMode = UI.CanvasScaler.ScreenMatchMode.Expand
        fitter.horizontalFit = UI.ContentSizeFitter.FitMode.MinSize
        fitter.verticalFit = 2
        button.transition = UI.Selectable.Transition.Animation
        return tostring(image.fillMethod == UI.Image.FillMethod.Vertical) .. image.type:ToInt() ..
            tostring(button.transition == UI.Selectable.Transition.Animation))"),
              "true3true");
    EXPECT_EQ(image.GetType(), Image::Type::Filled);
    EXPECT_FALSE(image.FillCenter());
    EXPECT_EQ(scaler.uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.screenMatchMode, CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_EQ(fitter.horizontalFit, ContentSizeFitter::FitMode::MinSize);
    // The script assigned the plain number 2 here, so this shows that a number is accepted for an
    // enumeration property and becomes PreferredSize.
    EXPECT_EQ(fitter.verticalFit, ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(button.transition, Selectable::Transition::Animation);
    // A value of another enumeration is refused.
    EXPECT_TRUE(Fails("image.type = Engine.UI.Image.FillMethod.Radial90"));
}

// Reading navigation in Lua yields a copy. Changing the copy leaves the button as it was until the
// whole value is assigned back, which is the pattern scripts have to follow.
TEST_F(UIEnumBindingTest, NavigationIsAValueAssignedBack) {
    auto& left = Widget("left").AddComponent<Button>();
    GameObject& rightGo = Widget("right");
    // Places the second button 300 units to the right, so that automatic navigation from the first
    // has something to find on that side.
    rightGo.GetTransform().SetLocalPosition({300, 0, 0});
    auto& right = rightGo.AddComponent<Button>();
    SetGlobal("left", &left);
    SetGlobal("right", &right);
    // The five answers, in order: automatic search finds the right button; the button is still
    // Automatic after the copy was changed; once Explicit is assigned, the unset right side gives
    // nil; the up direction gives the chosen target although it lies to the side; and that target
    // reads back from the property.
    EXPECT_EQ(Run(R"(
        local Mode = Engine.UI.Navigation.Mode
        local found = left:FindSelectableOnRight() == right
        local nav = left.navigation
        nav.mode = Mode.Explicit
        local before = left.navigation.mode == Mode.Automatic
        nav.selectOnUp = right
        left.navigation = nav
        return tostring(found) .. tostring(before) .. tostring(left:FindSelectableOnRight() == nil) ..
            tostring(left:FindSelectableOnUp() == right) .. tostring(left.navigation.selectOnUp == right))"),
              "truetruetruetruetrue");
    EXPECT_EQ(left.navigation.mode, Navigation::Mode::Explicit);
    EXPECT_EQ(left.navigation.selectOnUp.Get(), &right);
    // A navigation value created in a script starts in Automatic mode, without being taken from a
    // button.
    EXPECT_EQ(Run("local n = Engine.UI.Navigation.New(); return tostring(n.mode == "
                  "Engine.UI.Navigation.Mode.Automatic)"),
              "true");
}

} // namespace
