#include "UIControllerFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Button.h"
#include "ui/ClickHandler.h"
#include "ui/DragPinchHandler.h"
#include "ui/MyDrag.h"
#include "ui/MyDrop.h"
#include "ui/PressHandler.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"
#include "ui/UIToLuaBridge.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Quern::UI::UIController;

class PointerBindingTest : public UIControllerFixture {
protected:
    void SetUp() override {
        UIControllerFixture::SetUp();
        bridge.InitBridge();
    }

    UIController& Open(const char* name) {
        UIController& c = Clone("Window");
        c.OnInit(Window(name), ++ids, 0);
        Run(std::string(name) + " = last");
        SetGlobal("ctrl", &c);
        Calls();
        return c;
    }

    // Left button at `from`, moved to each point of `path` one frame apart, released there.
    static void Press(Engine::Vector2 from, const std::vector<Engine::Vector2>& path = {}) {
        Engine::Input::InjectMousePosition(from);
        Engine::PlayerLoop::RunFrame();
        Engine::Input::InjectMouseButton(0, true);
        Engine::PlayerLoop::RunFrame();
        for (Engine::Vector2 at : path) {
            Engine::Input::InjectMousePosition(at);
            Engine::PlayerLoop::RunFrame();
        }
        Engine::Input::InjectMouseButton(0, false);
        Engine::PlayerLoop::RunFrame();
    }

    static constexpr Engine::Vector2 kCentre{640, 360};
    Quern::UI::UIToLuaBridge bridge;
    int ids = 0;
};

TEST_F(PointerBindingTest, ClickAndPressHandlersReportThroughTheEventSystem) {
    UIController& c = Open("w");
    Run(R"(
      ctrl:SetControlClickEnabled('Ok', function(...) Log('click', ...) end)
      ctrl:SetControlPressEnabled('Ok', function(...) Log('press', ...) end)
      ctrl:SetControlClickEnabled('Nowhere', function() Log('never') end))");
    Press(kCentre);
    EXPECT_EQ(Calls(), "press OnPointerDown (0.00, 0.00),press OnPointerUp (0.00, 0.00),click false");
    EXPECT_EQ(c.GetControl<Quern::UI::ClickHandler>("Ok")->GetGameObject().Name(), "Ok");

    // Disabled handlers stay quiet; enabling again brings both back, the press handler too.
    Run("ctrl:SetControlClickDisabled('Ok') ctrl:SetControlPressDisabled('Ok')");
    Press(kCentre);
    EXPECT_EQ(Calls(), "");
    Run(R"(
      ctrl:SetControlPressEnabled('Ok', function(kind) Log('again', kind) end)
      ctrl:SetControlClickEnabled('Ok', nil))");
    Press(kCentre);
    EXPECT_EQ(Calls(), "again OnPointerDown,again OnPointerUp");
}

TEST_F(PointerBindingTest, ClearReleasesHandlerFunctionsButNotThePinchOne) {
    UIController& c = Open("w");
    Run(R"(
      weak = setmetatable({}, {__mode = 'v'})
      local click, pinch = function() end, function() end
      weak.click, weak.pinch = click, pinch
      ctrl:SetControlClickEnabled('Ok', click)
      ctrl:SetControlDragPinchEnabled('Ok', pinch))");
    c.clear();
    Run("collectgarbage('collect') collectgarbage('collect')");
    EXPECT_EQ(*Run("return tostring(weak.click == nil) .. ',' .. tostring(weak.pinch == nil)")[0].AsString(),
              "true,false");
    Press(kCentre);
    EXPECT_EQ(Calls(), "");
}

TEST_F(PointerBindingTest, DragHandlerReportsMovementSinceTheLastEvent) {
    Open("w");
    Run("ctrl:SetControlDragEnabled('Ok', function(...) Log(...) end)");
    Press(kCentre, {{660, 360}, {660, 390}});
    const std::string calls = Calls();
    EXPECT_EQ(calls.rfind("OnBeginDrag", 0), 0u) << calls;
    EXPECT_NE(calls.find("OnDrag (0.00, 30.00)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("OnEndDrag"), std::string::npos) << calls;

    Run("ctrl:SetControlDragDisabled('Ok')");
    Press(kCentre, {{700, 360}});
    EXPECT_EQ(Calls(), "");
}

TEST_F(PointerBindingTest, PinchHandlerTracksTwoFingers) {
    UIController& c = Open("w");
    Run("ctrl:SetControlDragPinchEnabled('Ok', function(...) Log(...) end)");
    auto& pinch = *c.GetControl<Quern::UI::DragPinchHandler>("Ok");
    auto event = [](int id, Engine::Vector2 at) {
        Engine::PointerEventData e;
        e.pointerId = id;
        e.position = at;
        return e;
    };
    auto down = [&](int id, Engine::Vector2 at) {
        auto e = event(id, at);
        pinch.OnPointerDown(e);
    };
    auto drag = [&](int id, Engine::Vector2 at) {
        auto e = event(id, at);
        pinch.OnDrag(e);
    };
    auto up = [&](int id) {
        auto e = event(id, {});
        pinch.OnPointerUp(e);
    };

    down(0, {100, 100});
    up(0);
    EXPECT_EQ(Calls(), "OnClick (0.00, 0.00)");

    down(0, {100, 100});
    drag(0, {110, 95});
    up(0);
    EXPECT_EQ(Calls(), "OnDrag (10.00, -5.00)"); // no tap after a drag

    // Apart, then together along x (y unchanged with the fingers level: its sign is -1).
    down(1, {100, 100});
    down(2, {200, 100});
    drag(2, {220, 100});
    drag(2, {210, 100});
    EXPECT_EQ(Calls(), "OnPinch (20.00, -0.00),OnPinch (-10.00, -0.00)");
    // A third finger only counts; lifting the first hands over to the second without a jump.
    down(3, {0, 0});
    drag(3, {50, 50});
    up(1);
    drag(2, {215, 104});
    EXPECT_EQ(Calls(), "OnDrag (5.00, 4.00)");
    up(2);
    EXPECT_EQ(pinch.countFingersDown, 1);
    up(3);
    EXPECT_EQ(Calls(), ""); // dragged since the first finger went down
    EXPECT_EQ(pinch.firstFinger, Quern::UI::DragPinchHandler::InvalidFinger);

    // A finger down while the handler is disabled, or released after it was disabled, leaves no trace: the
    // next press and release is a tap.
    down(5, {100, 100});
    Run("ctrl:SetControlDragPinchDisabled('Ok')");
    EXPECT_FALSE(pinch.IsEnabled());
    Run("ctrl:SetControlDragPinchEnabled('Ok', function(...) Log(...) end)");
    up(4);
    down(6, {100, 100});
    up(6);
    EXPECT_EQ(Calls(), "OnClick (0.00, 0.00)");
    EXPECT_EQ(pinch.countFingersDown, 0);
}

// Fingers injected as touches reach the handler through the event system, each as its own pointer.
TEST_F(PointerBindingTest, PinchHandlerFollowsInjectedTouches) {
    Open("w");
    Run("ctrl:SetControlDragPinchEnabled('Ok', function(kind, d) Log(kind, d.x > 0, d.x < 0) end)");
    using Engine::TouchPhase;
    auto frame = [](std::initializer_list<std::tuple<int, Engine::Vector2, TouchPhase>> touches) {
        for (const auto& [id, at, phase] : touches) {
            Engine::Input::InjectTouch(id, at, phase);
        }
        Engine::PlayerLoop::RunFrame();
    };
    frame({}); // the window is laid out
    frame({{0, {600, 360}, TouchPhase::Began}});
    frame({{0, {600, 360}, TouchPhase::Ended}});
    frame({});
    EXPECT_EQ(Calls(), "OnClick false false");

    // Two fingers move apart past the drag threshold, then together; each move reports a pinch.
    frame({{1, {600, 360}, TouchPhase::Began}, {2, {680, 360}, TouchPhase::Began}});
    frame({{1, {580, 360}, TouchPhase::Moved}, {2, {700, 360}, TouchPhase::Moved}});
    frame({{1, {560, 360}, TouchPhase::Moved}, {2, {720, 360}, TouchPhase::Moved}});
    const std::string apart = Calls();
    EXPECT_NE(apart.find("OnPinch true false"), std::string::npos) << apart;
    EXPECT_EQ(apart.find("OnPinch false true"), std::string::npos) << apart;
    frame({{1, {580, 360}, TouchPhase::Moved}, {2, {700, 360}, TouchPhase::Moved}});
    // The first finger's move is measured against the second's previous move: no change yet.
    EXPECT_EQ(Calls(), "OnPinch false false,OnPinch false true");
    frame({{1, {580, 360}, TouchPhase::Ended}, {2, {700, 360}, TouchPhase::Ended}});
    frame({});
    EXPECT_EQ(Calls(), ""); // dragged: no tap
}

TEST_F(PointerBindingTest, DropCallsTheTargetFunctionOfEachSharedFlag) {
    UIController& source = Open("src");
    SetGlobal("source", &source);
    UIController& target = Open("dst");
    SetGlobal("target", &target);
    Run(R"(
      source:SetDragFlag(1, '')
      source:SetDragFlag(2, '')
      source:SetDragFlag(2, '')
      target:SetDropFlag(2, 'Ok', function(...) Log('two', ...) end)
      target:SetDropFlag(3, 'Ok', function(...) Log('three', ...) end)
      target:SetDropFlag(2, 'Ok', function() Log('replaced') end)
      target:SetDropFlag(4, 'Nowhere', function() Log('never') end)
      src.OnDragStart = function(self, uri) Log('start', self.name, uri) end
      src.OnDragEnd = function(self, uri) Log('end', self.name, uri) end)");
    auto* drag = source.GetGameObject().GetComponent<Quern::UI::MyDrag>();
    auto* drop = target.GetControl<Quern::UI::MyDrop>("Ok");
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drag->flags, (std::vector<int>{1, 2}));
    EXPECT_EQ(drop->uri, "Ok");
    EXPECT_TRUE(drop->CanDrop(*drag));
    drop->OnDropGo(*drag);
    EXPECT_EQ(Calls(), "two src  Ok");

    // Shared flags are called in the order the target added them; a removed flag's function is released.
    Run(R"(
      target:SetDropFlag(9, 'Ok', function() Log('nine') end)
      target:SetDropFlag(5, 'Ok', function() Log('five') end)
      source:SetDragFlag(5, '')
      source:SetDragFlag(9, '')
      weak = setmetatable({}, {__mode = 'v'})
      local gone = function() end
      weak.gone = gone
      target:SetDropFlag(7, 'Ok', gone))");
    drop->OnDropGo(*drag);
    EXPECT_EQ(Calls(), "two src  Ok,nine,five");
    Run(R"(
      target:DelDropFlag(9, 'Ok') target:DelDropFlag(5, 'Ok') target:DelDropFlag(7, 'Ok')
      source:DelDragFlag(9, '') source:DelDragFlag(5, '')
      collectgarbage('collect') collectgarbage('collect'))");
    EXPECT_EQ(*Run("return tostring(weak.gone == nil)")[0].AsString(), "true");

    Run("source:DelDragFlag(2, '')");
    EXPECT_FALSE(drop->CanDrop(*drag));
    Run("source:SetDragFlag(3, '') target:DelDropFlag(3, 'Ok')");
    EXPECT_FALSE(drop->CanDrop(*drag));

    // A drag ending over the target's button drops there; the source's window hears start and end.
    Run("source:SetDragFlag(2, '')");
    Frames(1);
    Engine::PointerEventData e;
    e.position = kCentre;
    drag->OnPointerDown(e);
    drag->OnEndDrag(e);
    EXPECT_EQ(Calls(), "start src ,two src  Ok,end src ");

    // A target whose window has gone takes nothing.
    drop->controller = nullptr;
    drag->OnEndDrag(e);
    EXPECT_EQ(Calls(), "end src ");
}

// A control dragged with the mouse through the event system, dropped on the target window's button under it.
TEST_F(PointerBindingTest, ControlDraggedOntoATargetDropsThere) {
    UIController& target = Open("dst");
    SetGlobal("target", &target);
    UIController& source = Open("src");
    SetGlobal("source", &source);
    Run(R"(
      source:SetDragFlag(4, 'Ok')
      target:SetDropFlag(4, 'Ok', function(...) Log('dropped', ...) end)
      src.OnDragStart = function(self, uri) Log('start', uri) end
      src.OnDragEnd = function(self, uri) Log('end', uri) end)");
    Press(kCentre, {{kCentre.x + 30, kCentre.y}, {kCentre.x + 40, kCentre.y + 10}});
    EXPECT_EQ(Calls(), "start Ok,dropped src Ok Ok,end Ok");
    // Released away from the target: no drop, and the window still hears the end.
    Press(kCentre, {{kCentre.x + 400, kCentre.y + 300}});
    EXPECT_EQ(Calls(), "start Ok,end Ok");
}

class DragCopyTest : public PointerBindingTest {
protected:
    void SetUp() override {
        PointerBindingTest::SetUp();
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
    }
};

TEST_F(DragCopyTest, SourceIsCopiedOntoTheDragRootWhileDragged) {
    Run(R"(
      src = MakeWindow('src')
      src.OnDragEnd = function(self, uri) Log('end', self, uri) end
      Quern.UI.UIModule.CreateUIWindow('Window', src, true, 5)
      src.ctrl:SetDragFlag(1, ''))");
    Calls();
    auto& module = *Quern::UI::UIModule::Instance;
    Engine::Ref<UIController> window = module.GetUI(1)->Controller;
    ASSERT_TRUE(window);
    auto* drag = window->GetGameObject().GetComponent<Quern::UI::MyDrag>();
    ASSERT_NE(drag, nullptr);
    Frames(1);

    Engine::PointerEventData e;
    e.position = kCentre;
    drag->OnPointerDown(e);
    Engine::GameObject* copy = module.DragItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &window->GetGameObject());
    EXPECT_EQ(module.DragUIController(), window.Get());
    Engine::RectTransform* root = module.DragCanvas.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetGameObject().Name(), "DragRoot");
    EXPECT_EQ(root->GetTransform().Parent(), Quern::UI::UIModule::GetRoot());
    EXPECT_EQ(root->GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 99);
    EXPECT_EQ(copy->GetTransform().Parent(), &root->GetTransform());

    // The copy follows the pointer to the right.
    auto& rect = Engine::RectTransform::Of(*copy);
    const float x0 = rect.AnchoredPosition().x;
    e.position = {kCentre.x + 100, kCentre.y};
    drag->OnDrag(e);
    EXPECT_GT(rect.AnchoredPosition().x, x0);

    drag->OnEndDrag(e);
    EXPECT_EQ(module.DragItem(), nullptr);
    EXPECT_EQ(module.DragUIController(), nullptr);
    EXPECT_EQ(Calls(), "end src ");
    Frames(1);

    // A press released without a drag removes its copy; one released after a drag leaves it to the drag end.
    drag->OnPointerDown(e);
    ASSERT_NE(module.DragItem(), nullptr);
    e.dragging = true;
    drag->OnPointerUp(e);
    EXPECT_NE(module.DragItem(), nullptr);
    e.dragging = false;
    drag->OnPointerUp(e);
    EXPECT_EQ(module.DragItem(), nullptr);
    EXPECT_EQ(Calls(), "");
    Frames(1);

    // An object without a window controller gets no copy.
    module.SetDragItem(&Engine::GameObject::Create("Bare"));
    EXPECT_EQ(module.DragItem(), nullptr);
}

} // namespace
