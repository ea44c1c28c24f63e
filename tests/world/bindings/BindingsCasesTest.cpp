/*
 * Runs each Lua case as one parameterized test, in a script state built for that test alone. The
 * fixture brings up the services first, then the Lua state, and registers the native helpers
 * defined above it, so a case can build object trees, click buttons and read counters by name.
 * Most helpers return a raw pointer to an object or component they have just created, which the
 * case then drives through the ordinary bindings. Teardown goes the other way round: the Lua state
 * is destroyed before the services.
 */
#include "engine/assets/Font.h"
#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Button.h"
#include "entity/EntityFactory.h"
#include "entity/ModelAux.h"
#include "entity/ModelFactory.h"
#include "render/shadow/ShadowReceiverController.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"
#include "support/ServicesFixture.h"
#include "ui/EmojiText.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "widgets/BulletScreen.h"
#include "widgets/FlyEffectCell.h"
#include "widgets/FlyIconPool.h"
#include "widgets/FlyIconWidget.h"
#include "widgets/MiniMapHelper.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/RookieUIHelper.h"
#include "widgets/SceneCaptureBg.h"
#include "widgets/TextNumberJumper.h"
#include "widgets/UICompassRotator.h"
#include "widgets/UICompassRotatorManager.h"
#include "world/MovieFactory.h"
#include "world/WordPuzzleLogic.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

// Runs the cases of tests/world/bindings/lua/*_cases.lua (the widgets, entity and world factories) against
// the services package (sounds and effect templates), with the whole binding registry in a real state; each
// frame a case asks for runs the player loop.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "world" / "bindings";

// An object carrying one of each widget component.
Engine::GameObject* Widgets() {
    // The object gets no children and no field values, so a case meets these components in their
    // default state and sets up what it needs itself.
    Engine::GameObject& go = Engine::GameObject::Create("Widgets");
    go.AddComponent<BrixFramework::BulletScreen>();
    go.AddComponent<Quern::UI::NumberKeyboard>();
    go.AddComponent<Quern::UI::MsgMovePool>();
    go.AddComponent<Quern::UI::TextNumberJumper>();
    go.AddComponent<GamePlay::WordPuzzleLogic>();
    go.AddComponent<ScrollRectLoopVertical>();
    go.AddComponent<ScrollRectLoopHorizontal>();
    go.AddComponent<BrixFramework::ModelAux>();
    go.AddComponent<Quern::UI::MiniMapHelper>();
    go.AddComponent<BrixFramework::RookieUIHelper>();
    go.AddComponent<BrixFramework::SceneCaptureBg>();
    go.AddComponent<Quern::UI::FlyIconWidget>();
    return &go;
}

// A keypad with the given buttons under it.
Engine::GameObject* Keypad() {
    Engine::GameObject& pad = Engine::GameObject::Create("Keypad");
    // The pad is inactive while it is put together and is switched on last, so activation finds
    // the buttons and the keyboard already in place.
    pad.SetActive(false);
    // Four names share the "Btn" prefix and "Other" does not, so a case can press both kinds of
    // child and compare what the keyboard does.
    for (const char* name : {"Btn7", "BtnDel", "BtnEnter", "Btn0", "Other"}) {
        Engine::GameObject& button = Engine::GameObject::Create(name);
        Engine::RectTransform::Of(button);
        button.AddComponent<Engine::Button>();
        button.GetTransform().SetParent(&pad.GetTransform(), false);
    }
    pad.AddComponent<Quern::UI::NumberKeyboard>();
    pad.SetActive(true);
    return &pad;
}

// Clicks the button of the child named `name`.
void Press(Engine::GameObject* parent, std::string_view name) {
    // A name that isn't found is skipped without an error, so a misspelt name in a case shows only
    // as a press with no effect. A child that is found must carry a Button, because the component
    // is used without a null check.
    Engine::Transform* child = parent->GetTransform().Find(name);
    if (child != nullptr) {
        child->GetGameObject().GetComponent<Engine::Button>()->onClick.Invoke();
    }
}

// An emoji text on a canvas, with a real font.
Quern::UI::EmojiText* ChatLine() {
    // The font is decoded on the first call and kept for the rest of the process. The text is
    // handed a bare pointer to it, so the static owner is what keeps that pointer valid across
    // tests.
    static std::shared_ptr<Engine::Font> font = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return Engine::Font::Decode(bytes);
    }();
    Engine::GameObject& canvas = Engine::GameObject::Create("ChatCanvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& go = Engine::GameObject::Create("ChatLine");
    go.GetTransform().SetParent(&canvas.GetTransform(), false);
    Engine::RectTransform::Of(go).SetSizeDelta({600, 100});
    auto& text = go.AddComponent<Quern::UI::EmojiText>();
    text.SetFont(font.get());
    text.SetFontSize(20);
    return &text;
}

// Clicks the middle of the text's first link box, after a layout.
void ClickFirstLink(Quern::UI::EmojiText* text) {
    Engine::Canvas::ForceUpdateCanvases();
    // With no link, or a first link that has no box, the click is not sent, and a case sees an
    // unchanged state rather than a failure.
    if (text->Hrefs().empty() || text->Hrefs()[0].boxes.empty()) {
        return;
    }
    const Engine::Rect box = text->Hrefs()[0].boxes[0];
    const Engine::Vector3 origin = text->GetTransform().Position();
    Engine::PointerEventData data;
    // The box is relative to the text's position. With the text at (100, 50) and a box at (10,
    // -20) of 40 by 20, the click lands at (130, 40).
    data.position = {origin.x + box.x + box.width / 2, origin.y + box.y + box.height / 2};
    text->OnPointerClick(data);
}

// An effect pool whose cell template has a tail and a bloom child.
Quern::UI::FlyIconPool* FlyPool() {
    // Runs before the cell component is made, so a case using this pool doesn't depend on another
    // case having registered the fields.
    Quern::UI::FlyEffectCell::RegisterFields();
    Engine::GameObject& holder = Engine::GameObject::Create("FlyTemplates");
    // The holder is switched off rather than the sample, so the sample's own active flag stays as
    // created while it sits under an inactive parent.
    holder.SetActive(false);
    Engine::GameObject& sample = Engine::GameObject::Create("FlyCell");
    sample.GetTransform().SetParent(&holder.GetTransform(), false);
    auto& cell = sample.AddComponent<Quern::UI::FlyEffectCell>();
    cell.betweenSpace = 0.3f;
    cell.flyTime = 2;
    for (const char* name : {"Tail", "Bloom"}) {
        Engine::GameObject& child = Engine::GameObject::Create(name);
        // Both children start switched off, so a case can tell whether an effect has turned them
        // on.
        child.SetActive(false);
        child.GetTransform().SetParent(&sample.GetTransform(), false);
    }
    Engine::GameObject& go = Engine::GameObject::Create("FlyPool");
    auto& pool = go.AddComponent<Quern::UI::FlyIconPool>();
    // The pool object is its own content root. The sample hangs under the separate holder, so it
    // is not among the root's children.
    pool.contentRoot = &go.GetTransform();
    pool.cellSample = &sample;
    return &pool;
}

// "cells made/cells flying/items waiting".
std::string FlyCounts(Quern::UI::FlyIconPool* pool) {
    // The flying count is derived as cells made minus free cells: three made, one free and four
    // items waiting give "3/2/4".
    return std::to_string(pool->CellCount()) + "/" +
           std::to_string(pool->CellCount() - pool->FreeCellCount()) + "/" +
           std::to_string(pool->WaitingCount());
}

// Eight dial items under a manager.
Quern::UI::UICompassRotatorManager* Dial() {
    Engine::GameObject& dial = Engine::GameObject::Create("Dial");
    auto& manager = dial.AddComponent<Quern::UI::UICompassRotatorManager>();
    for (int i = 0; i < 8; ++i) {
        Engine::GameObject& pivot = Engine::GameObject::Create("Item" + std::to_string(i));
        pivot.GetTransform().SetParent(&dial.GetTransform(), false);
        manager.Rotators.emplace_back(&pivot.AddComponent<Quern::UI::UICompassRotator>());
    }
    // Called after the loop so that it runs with all eight rotators in the list, in the order
    // Item0 to Item7.
    manager.SyncConfig();
    return &manager;
}

// The path is assigned once AddComponent has returned, so code run inside AddComponent does not
// see it. Nothing is returned; a case observes the outcome through FastShadowOn.
void MakeShadowController() {
    Engine::GameObject::Create("ShadowScene")
        .AddComponent<BrixFramework::Shadow::ShadowReceiverController>()
        .FastReceiverPath = "Shadows/Receiver.prefab";
}

// False covers two situations: no current controller, and a controller that isn't using its shadow
// receiver.
bool FastShadowOn() {
    auto* current = BrixFramework::Shadow::ShadowReceiverMgr::currController.Get();
    return current != nullptr && current->isUsingShadowReceiver;
}

class BindingCases : public ServicesFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        lua.emplace(
            std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
            BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                // The strings are the names the Lua cases call, so renaming one here means
                // changing the case files too.
                r.Function("Widgets", &Engine::LuaFunctionOf<&Widgets>);
                r.Function("Keypad", &Engine::LuaFunctionOf<&Keypad>);
                r.Function("Press", &Engine::LuaFunctionOf<&Press>);
                r.Function("ChatLine", &Engine::LuaFunctionOf<&ChatLine>);
                r.Function("ClickFirstLink", &Engine::LuaFunctionOf<&ClickFirstLink>);
                r.Function("Dial", &Engine::LuaFunctionOf<&Dial>);
                r.Function("FlyPool", &Engine::LuaFunctionOf<&FlyPool>);
                r.Function("FlyCounts", &Engine::LuaFunctionOf<&FlyCounts>);
                r.Function("MakeShadowController", &Engine::LuaFunctionOf<&MakeShadowController>);
                r.Function("FastShadowOn", &Engine::LuaFunctionOf<&FastShadowOn>);
                r.Function("CachedCount", &Engine::LuaFunctionOf<&BrixFramework::AudioFactory::CachedCount>);
                r.Function("PooledCount", &Engine::LuaFunctionOf<&BrixFramework::EffectFactory::PooledCount>);
            }));
    }

    void TearDown() override {
        // The state goes first, while the services that its objects and bindings may refer to are
        // still up.
        lua.reset();
        // This flag is static and outlives the test, so it is set back to true in case a case has
        // changed it.
        Quern::Movie::MovieFactory::IsAsyc = true;
        ServicesFixture::TearDown();
    }

    // Optional because the state can only be built after the base SetUp has run and must be gone
    // before the base TearDown starts.
    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(BindingCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// The generator is evaluated while gtest registers its tests, before any fixture exists. A new
// file ending in _cases.lua in the lua folder is therefore picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Lua, BindingCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
