/*
 * Checks that Lua scripts can use the UI widgets: their properties, events, enumerations and
 * behaviour after destruction, plus the field registry that copies components. The fixture starts
 * an engine with an event system, a canvas and a Lua state. A test places a widget with Widget,
 * publishes its component as a Lua global with SetGlobal, runs a chunk through Run or Error, and
 * compares the returned text or the C++ object. Clicks are injected mouse input that takes effect
 * as player loop frames run.
 */
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "support/BoundLuaState.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace Engine;

namespace {

// A fresh engine on a 1920 x 1080 screen with an event system, a screen canvas and a bound script state.
class UIBindingsTest : public EngineFixture {
protected:
    // The engine comes first, because the script state and the scene objects are created inside
    // it.
    void SetUp() override {
        EngineFixture::SetUp();
        lua.emplace();

        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        canvas = &RectTransform::Of(GameObject::Create("canvas"));
        canvas->GetGameObject().AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        // Updates the canvas now, before a test places widgets on it by screen position.
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        // The script state is closed while the engine objects its globals refer to still exist.
        lua.reset();
        EngineFixture::TearDown();
    }

    // A UI object under the canvas, centred at the screen point.
    GameObject& Widget(std::string_view name, Vector2 at = {500, 500}) {
        RectTransform& rt = RectTransform::Of(GameObject::Create(name));
        // With false the local values are kept and the world position may change, so the position
        // is set after the parent. In the other order the requested point would be lost.
        rt.GetTransform().SetParent(&canvas->GetTransform(), false);
        rt.GetTransform().SetPosition(at.ToVector3());
        return rt.GetGameObject();
    }
    template <class T> void SetGlobal(const char* name, T* obj) { lua->SetGlobal(name, obj); }
    std::string Run(const std::string& chunk) { return lua->Lua(chunk); }
    // Returns the message of a failing chunk. A chunk that runs through gives "no error", which
    // the tests compare against.
    std::string Error(const std::string& chunk) { return lua->Error(chunk); }
    // Plays a full click over three frames: the pointer arrives with no button change, then the
    // button goes down, then up. Separate frames let the event system see each change on its own.
    static void Click(Vector2 at) {
        for (int press : {0, 1, -1}) {
            Input::InjectMousePosition(at);
            if (press != 0) {
                Input::InjectMouseButton(0, press > 0);
            }
            PlayerLoop::RunFrame();
        }
    }

    std::optional<BoundLuaState> lua;
    // Points to a scene object that the engine owns, so it is valid only between SetUp and
    // TearDown.
    RectTransform* canvas = nullptr;
};

// Returns the base pointer, so that Add<T> fits the case table's function type for any component.
template <class T> Component* Add(GameObject& go) {
    return &go.AddComponent<T>();
}

} // namespace

TEST_F(UIBindingsTest, ScriptsReadAndWriteTheWidgetProperties) {
    // The test keeps ownership, since the image is handed only a raw pointer; the sprite must
    // outlive the case that reads it.
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 32, 16};
    // One row per component: how to create it, a chunk that writes and reads it back, and the text
    // the chunk must return.
    struct Case {
        const char* cls;
        std::function<Component*(GameObject&)> add;
        const char* chunk; // `o` is the component
        const char* expected;
    } cases[] = {
        {"RectTransform", [](GameObject& go) { return &RectTransform::Of(go); },
         "o.sizeDelta = Engine.Vector2.New(40, 30); o.anchoredPosition = Engine.Vector2.New(12, -3)\n"
         "return o.sizeDelta.x .. ',' .. o.sizeDelta.y .. ',' .. o.anchoredPosition.y .. ',' .. o.rect.width",
         "40,30,-3,40"},
        {"Canvas", Add<Canvas>, "o.sortingOrder = 7; return o.sortingOrder .. tostring(o.isRootCanvas)",
         "7false"},
        {"CanvasGroup", Add<CanvasGroup>, "o.alpha = 0.5; return o.alpha", "0.5"},
        {"CanvasScaler", Add<CanvasScaler>, "o.matchWidthOrHeight = 1; return o.matchWidthOrHeight", "1"},
        {"Image", Add<Image>,
         "o.fillAmount = 0.25; o.color = Engine.Color.New(1, 0, 0, 0.5)\n"
         "return o.fillAmount .. ',' .. o.color.r .. ',' .. o.color.a .. ',' .. tostring(o.sprite)",
         "0.25,1,0.5,nil"},
        {"RawImage", Add<RawImage>, "o.uvRect = Engine.Rect.New(0, 0, 0.5, 2); return o.uvRect.height", "2"},
        {"Text", Add<Text>, "o.text = 'hello'; o.fontSize = 20; return o.text .. o.fontSize", "hello20"},
        {"Button", Add<Button>, "o.interactable = false; return tostring(o.interactable)", "false"},
        {"Toggle", Add<Toggle>, "o.isOn = false; return tostring(o.isOn)", "false"},
        {"ToggleGroup", Add<ToggleGroup>, "o.allowSwitchOff = true; return tostring(o.allowSwitchOff)",
         "true"},
        {"Slider", Add<Slider>, "o.maxValue = 10; o.value = 20; return o.value", "10"},
        {"Scrollbar", Add<Scrollbar>, "o.size = 0.5; return o.size", "0.5"},
        {"ScrollRect", Add<ScrollRect>, "o.inertia = false; return tostring(o.inertia)", "false"},
        {"InputField", Add<InputField>, "o.characterLimit = 3; o.text = 'abcdef'; return o.text", "abc"},
        {"Dropdown", Add<Dropdown>,
         "o:AddOptions({'a', 'b', 'c'}); o.value = 2; return o.value .. table.concat(o:GetOptionTexts())",
         "2abc"},
        {"LayoutElement", Add<LayoutElement>, "o.preferredWidth = 120; return o.preferredWidth", "120"},
        {"HorizontalLayoutGroup", Add<HorizontalLayoutGroup>, "o.spacing = 4; return o.spacing", "4"},
        {"VerticalLayoutGroup", Add<VerticalLayoutGroup>,
         "o.childControlWidth = false; return tostring(o.childControlWidth)", "false"},
        {"GridLayoutGroup", Add<GridLayoutGroup>,
         "o.cellSize = Engine.Vector2.New(50, 60); return o.cellSize.y", "60"},
        {"ContentSizeFitter", Add<ContentSizeFitter>, "o.enabled = false; return tostring(o.enabled)",
         "false"},
        {"Mask", Add<Mask>, "o.showMaskGraphic = false; return tostring(o.showMaskGraphic)", "false"},
        {"RectMask2D", Add<RectMask2D>, "o.enabled = false; return tostring(o.enabled)", "false"},
        {"GraphicRaycaster", Add<GraphicRaycaster>,
         "o.ignoreReversedGraphics = false; return tostring(o.ignoreReversedGraphics)", "false"},
        {"Camera", Add<Camera>, "o.orthographicSize = 8; return o.orthographicSize", "8"},
        {"EventSystem", [](GameObject&) -> Component* { return EventSystem::Current(); },
         "o.pixelDragThreshold = 3\n"
         "return o.pixelDragThreshold .. tostring(Engine.EventSystems.EventSystem.current == o)",
         "3true"},
        {"Sprite",
         [&](GameObject& go) {
             // The component under test is the image; the chunk reaches the sprite through its
             // property, which also shows that a C++ value is visible to scripts.
             auto& image = go.AddComponent<Image>();
             image.SetSprite(sprite.get());
             return &image;
         },
         "return o.sprite.rect.width .. 'x' .. o.sprite.rect.height .. ',' .. o.sprite.pivot.x", "32x16,0.5"},
        {"PointerEventData", Add<Image>,
         "local d = Engine.EventSystems.PointerEventData.New(Engine.EventSystems.EventSystem.current)\n"
         "d.position = Engine.Vector2.New(3, 4); d:Use()\n"
         "return d.position.x + d.position.y .. tostring(d.used)",
         "7true"},
    };
    // Some expected values come from the widgets' own rules. The slider cuts 20 to its maximum of
    // 10, the input field keeps three characters of abcdef, and the added canvas is not a root
    // because it sits below the fixture's canvas.
    for (const auto& c : cases) {
        GameObject& go = Widget(c.cls);
        SetGlobal("o", c.add(go));
        // The chunk becomes the body of a function so that its own return statement works and
        // tostring can turn the result, number or text, into one string.
        EXPECT_EQ(Run("return tostring((function()\n" + std::string(c.chunk) + "\nend)())"), c.expected)
            << c.cls;
    }
    // The C++ side sees what the scripts wrote.
    Run("o = nil");
    // Found by name, which works because the loop names each widget after its class.
    auto* text = GameObject::Find("Text")->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "hello");
    EXPECT_EQ(GameObject::Find("Slider")->GetComponent<Slider>()->Value(), 10);
}

TEST_F(UIBindingsTest, AButtonListenerAddedFromLuaFiresOnAClick) {
    GameObject& go = Widget("button");
    // The raycaster hits graphics, so the button needs an image to receive the click.
    go.AddComponent<Image>();
    auto& button = go.AddComponent<Button>();
    int native = 0;
    // Added from C++ as a persistent listener, to show later that script calls do not remove it.
    button.onClick.AddPersistentListener([&] { ++native; });
    SetGlobal("button", &button);
    // One listener is a plain function, the other a method bound to its table by UIAction. The
    // method records self.name, so panel appears only if the table was passed as self.
    Run("clicks, seen = 0, {}\n"
        "function count() clicks = clicks + 1 end\n"
        "listener = {name = 'panel'}\n"
        "function listener:OnClick() seen[#seen + 1] = self.name end\n"
        "button.onClick:AddListener(count)\n"
        "button.onClick:AddListener(Engine.Events.UIAction(listener.OnClick, listener))");
    Click({500, 500});
    EXPECT_EQ(Run("return clicks .. table.concat(seen)"), "1panel");
    Click({1500, 900}); // outside the button
    EXPECT_EQ(Run("return tostring(clicks)"), "1");

    // Removal finds the listener by the same function value. The next click leaves clicks at 1 but
    // adds a second panel.
    Run("button.onClick:RemoveListener(count)");
    Click({500, 500});
    EXPECT_EQ(Run("return clicks .. table.concat(seen, ',')"), "1panel,panel");
    // From here no script listener is left, so the next click must leave both script results
    // unchanged.
    Run("button.onClick:RemoveAllListeners()");
    Click({500, 500});
    EXPECT_EQ(Run("return clicks .. table.concat(seen, ',')"), "1panel,panel");
    // Of the four clicks, three hit the button and one landed outside it.
    EXPECT_EQ(native, 3); // persistent listeners stay

    // Typed events pass their value; the same script event object comes back each time.
    auto& toggle = Widget("toggle", {900, 500}).AddComponent<Toggle>();
    SetGlobal("toggle", &toggle);
    // The listener stores the value it is given. Had the event not fired, state would be nil and
    // the text would begin with nil.
    Run("toggle.onValueChanged:AddListener(function(on) state = on end)\n"
        "toggle.isOn = false");
    // rawequal ignores any __eq metamethod, so it proves that both reads return the very same
    // object.
    EXPECT_EQ(
        Run("return tostring(state) .. tostring(rawequal(toggle.onValueChanged, toggle.onValueChanged))"),
        "falsetrue");
    // The input-field validator: the script returns the character code to insert, 0 to refuse it.
    auto& field = Widget("field", {900, 200}).AddComponent<InputField>();
    SetGlobal("field", &field);
    // The validator receives and returns character codes. Subtracting 32 turns a lower-case ASCII
    // letter into upper case: a is 97 and becomes 65, which is A.
    Run("field.onValidateInput = Engine.UI.InputField.OnValidateInput(function(text, index, c)\n"
        "  if c == string.byte('x') then return 0 end\n"
        "  return c - 32\n"
        "end)");
    // The x is refused by the 0 and the other two letters are converted, which leaves AB.
    field.ProcessTyping("axb");
    EXPECT_EQ(field.GetText(), "AB");
    // A number is not a listener, and an event property does not accept a plain function by
    // assignment; both must raise an error.
    EXPECT_NE(Error("button.onClick:AddListener(1)"), "no error");
    EXPECT_NE(Error("button.onClick = count"), "no error");
}

TEST_F(UIBindingsTest, ADestroyedWidgetFailsMemberAccess) {
    GameObject& go = Widget("doomed");
    auto& button = go.AddComponent<Button>();
    SetGlobal("b", &button);
    // The event is fetched while the button is alive, because b cannot be indexed after the
    // destruction.
    Run("ev = b.onClick\n"
        "ev:AddListener(function() fired = true end)");
    // Takes effect at once, without waiting for the end of the frame. The C++ references go and
    // button must not be used from here on, while the Lua global b still exists.
    Object::DestroyImmediate(&go);
    // Reading and writing fail with the same message, which names the member.
    EXPECT_NE(Error("return b.interactable").find("attempt to index interactable on a nil value"),
              std::string::npos);
    EXPECT_NE(Error("b.interactable = false").find("attempt to index interactable on a nil value"),
              std::string::npos);
    // A method call has to fail too, though its wording is left open.
    EXPECT_NE(Error("b:Press()"), "no error");
    // An event the script still holds outlives its widget harmlessly.
    EXPECT_EQ(Run("ev:Invoke(); ev:RemoveAllListeners(); return tostring(fired)"), "true");
}

TEST_F(UIBindingsTest, TextAnchorIsAnEnumeration) {
    auto& text = Widget("label").AddComponent<Text>();
    auto& row = Widget("row").AddComponent<HorizontalLayoutGroup>();
    SetGlobal("text", &text);
    SetGlobal("row", &row);
    // Set from C++ and compared in Lua, while childAlignment is set in Lua and compared in C++, so
    // both directions are covered.
    text.SetAlignment(TextAnchor::LowerRight);
    // The anchors count from the upper left in rows of three, so UpperRight is 2 and MiddleCenter
    // is 4. The result joins two comparisons and that number.
    EXPECT_EQ(
        Run("local A = Engine.TextAnchor\n"
            "row.childAlignment = A.MiddleCenter\n"
            "return tostring(text.alignment == A.LowerRight) .. tostring(A.IntToEnum(4) == A.MiddleCenter)"
            "  .. A.UpperRight:ToInt()"),
        "truetrue2");
    EXPECT_EQ(row.childAlignment, TextAnchor::MiddleCenter);
    // Enumeration members are read-only for scripts.
    EXPECT_NE(Error("Engine.TextAnchor.MiddleCenter = 1"), "no error");
    // The name of an anchor as text is not converted to the enumeration.
    EXPECT_NE(Error("text.alignment = 'middle'"), "no error");
}

TEST_F(UIBindingsTest, TemplateFieldsCoverInputFieldDropdownAndMasks) {
    // Fills the registry that Find reads below, so it has to run before the lookup.
    UIFieldRegistration::Register();
    GameObject& src = Widget("src");
    GameObject& dst = Widget("dst");
    auto& caption = src.AddComponent<Text>();
    auto& input = src.AddComponent<InputField>();
    input.characterLimit = 4;
    input.contentType = InputField::ContentType::Pin;
    // Four digits satisfy both the limit of 4 and the Pin content type set just before, so the
    // text is kept whole.
    input.SetText("1234");
    auto& dropdown = src.AddComponent<Dropdown>();
    dropdown.captionText = &caption;
    // The options go in before the value, because index 1 needs a second option to select.
    dropdown.AddOptions({"low", "high"});
    dropdown.SetValue(1);
    src.AddComponent<Mask>().SetShowMaskGraphic(false);
    src.AddComponent<RectMask2D>();

    // Left empty: no object is mapped to a copy, so references are expected to come through
    // unchanged.
    ObjectReferenceMap refs;
    for (const char* type : {"InputField", "Dropdown", "Mask", "RectMask2D"}) {
        auto* entry = ComponentFieldRegistry::Find(type);
        // Stops the test here, as the entry is dereferenced next.
        ASSERT_NE(entry, nullptr) << type;
        Component& from = *src.GetComponentByName(type);
        // Creates the counterpart on the destination, and the loop then moves each registered
        // field across. A property missing from the entry would keep its default and fail a check
        // below.
        Component& to = entry->add(dst);
        for (const auto& field : entry->fields) {
            field.write(to, field.read(from, refs), refs);
        }
    }
    auto* input2 = dst.GetComponent<InputField>();
    EXPECT_EQ(input2->GetText(), "1234");
    EXPECT_EQ(input2->characterLimit, 4);
    EXPECT_EQ(input2->contentType, InputField::ContentType::Pin);
    auto* dropdown2 = dst.GetComponent<Dropdown>();
    // Must hold before the second option is indexed below.
    ASSERT_EQ(dropdown2->Options().size(), 2u);
    EXPECT_EQ(dropdown2->Options()[1].text, "high");
    EXPECT_EQ(dropdown2->Value(), 1);
    EXPECT_EQ(dropdown2->captionText.Get(), &caption); // outside the copied tree: kept as it is
    EXPECT_FALSE(dst.GetComponent<Mask>()->ShowMaskGraphic());
    // Only its presence is checked, as the source component was left at its defaults.
    EXPECT_NE(dst.GetComponent<RectMask2D>(), nullptr);
}
