/*
 * Tells the component field registry which settings of each UI component are stored as JSON, and
 * under which keys. Register goes through the component types, and RegisterOnce lets a lambda fill
 * the field list of each; settings shared by several types come from helper templates. Plain
 * members are bound by member pointer, others through a getter and setter, and composite ones
 * through a writer and reader function that must agree on their keys. Links to other objects pass
 * through the ObjectReferenceMap in both directions. The order of the entries matters where one
 * setter depends on a field listed earlier.
 */
#include "engine/ui/UIFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/VectorJson.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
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
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace nlohmann {

// Stores a rect as an array in the order x, y, width, height. Reading uses at(), which throws when
// an element is missing, so a short array is an error and not a partly filled rect; elements past
// the fourth are ignored.
template <> struct adl_serializer<Engine::Rect> {
    static void to_json(json& j, const Engine::Rect& r) { j = {r.x, r.y, r.width, r.height}; }
    static void from_json(const json& j, Engine::Rect& r) {
        r = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};

// The order is left, right, top, bottom: [10, 20, 5, 0] means 10 on the left, 20 on the right and
// 5 on top. Both functions must keep to it, since the array carries no names.
template <> struct adl_serializer<Engine::RectOffset> {
    static void to_json(json& j, const Engine::RectOffset& o) { j = {o.left, o.right, o.top, o.bottom}; }
    static void from_json(const json& j, Engine::RectOffset& o) {
        o = {j.at(0).get<int>(), j.at(1).get<int>(), j.at(2).get<int>(), j.at(3).get<int>()};
    }
};

} // namespace nlohmann

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

// Registers C once; `fields` adds its fields on the first registration only.
template <class C, class F> void RegisterOnce(std::string_view name, F fields) {
    // The reference matters: fields are appended to the registry's own entry, and a copy would
    // lose them. A non-empty list marks a type as done, so a second call does not add its keys
    // twice.
    auto& type = R::RegisterType<C>(name);
    if (type.fields.empty()) {
        fields(type);
    }
}

// Fields shared by Image, RawImage and Text, which add them ahead of their own. Colour and
// material go through accessors, while the two flags are bound as plain members.
template <class C> void GraphicFields(R::Type& t) {
    R::AddAccessors(t, "color", &C::Colour, &C::SetColor);
    R::AddField(t, "raycastTarget", &C::raycastTarget);
    R::AddField(t, "maskable", &C::maskable);
    R::AddReferenceAccessors(t, "material", &C::AssignedMaterial, &C::SetMaterial);
}

// A selectable's state tints as {"normalColor": [r, g, b, a], ..., "colorMultiplier", "fadeDuration"};
// members left out keep their defaults.
nlohmann::json ColorBlockJson(const Component& c, const ObjectReferenceMap&) {
    // The cast is unchecked, so this function may be bound only to types derived from Selectable.
    // The braces below make a JSON object, not an array, because each inner pair starts with a
    // string.
    const ColorBlock& b = static_cast<const Selectable&>(c).colors;
    return {{"normalColor", b.normalColor},     {"highlightedColor", b.highlightedColor},
            {"pressedColor", b.pressedColor},   {"selectedColor", b.selectedColor},
            {"disabledColor", b.disabledColor}, {"colorMultiplier", b.colorMultiplier},
            {"fadeDuration", b.fadeDuration}};
}

void SetColorBlock(Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
    ColorBlock& b = static_cast<Selectable&>(c).colors;
    // The fallback is the value the component holds now, so a partial object changes just the
    // members it names: {"fadeDuration": 0.2} leaves the five colours and the multiplier alone.
    b.normalColor = v.value("normalColor", b.normalColor);
    b.highlightedColor = v.value("highlightedColor", b.highlightedColor);
    b.pressedColor = v.value("pressedColor", b.pressedColor);
    b.selectedColor = v.value("selectedColor", b.selectedColor);
    b.disabledColor = v.value("disabledColor", b.disabledColor);
    b.colorMultiplier = v.value("colorMultiplier", b.colorMultiplier);
    b.fadeDuration = v.value("fadeDuration", b.fadeDuration);
}

// Sprite references by state: {"highlightedSprite": reference, "pressedSprite", ...}.
constexpr std::pair<const char*, Ref<Sprite> SpriteState::*> kStateSprites[] = {
    {"highlightedSprite", &SpriteState::highlightedSprite},
    {"pressedSprite", &SpriteState::pressedSprite},
    {"selectedSprite", &SpriteState::selectedSprite},
    {"disabledSprite", &SpriteState::disabledSprite}};

// Writes all four keys whether or not a sprite is set. The keys come from kStateSprites, which
// SetSpriteState walks too, so a state added to that table is covered in both directions.
nlohmann::json SpriteStateJson(const Component& c, const ObjectReferenceMap& refs) {
    const SpriteState& state = static_cast<const Selectable&>(c).spriteState;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, member] : kStateSprites) {
        out[name] = refs.Store((state.*member).Get());
    }
    return out;
}

void SetSpriteState(Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
    SpriteState& state = static_cast<Selectable&>(c).spriteState;
    for (const auto& [name, member] : kStateSprites) {
        // A missing key leaves the sprite as it is, but a key that is present always assigns: if
        // the reference resolves to something other than a Sprite, the cast gives null and the
        // slot is emptied.
        if (auto it = v.find(name); it != v.end()) {
            state.*member = dynamic_cast<Sprite*>(refs.Resolve(*it));
        }
    }
}

// Pairs each JSON key with the member it fills. TriggersJson and SetTriggers both loop over this
// table, so the keys cannot differ between writing and reading. After a key is renamed here, data
// stored under the old name is no longer picked up.
constexpr std::pair<const char*, std::string AnimationTriggers::*> kTriggers[] = {
    {"normalTrigger", &AnimationTriggers::normalTrigger},
    {"highlightedTrigger", &AnimationTriggers::highlightedTrigger},
    {"pressedTrigger", &AnimationTriggers::pressedTrigger},
    {"selectedTrigger", &AnimationTriggers::selectedTrigger},
    {"disabledTrigger", &AnimationTriggers::disabledTrigger}};

nlohmann::json TriggersJson(const Component& c, const ObjectReferenceMap&) {
    const AnimationTriggers& triggers = static_cast<const Selectable&>(c).animationTriggers;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, member] : kTriggers) {
        out[name] = triggers.*member;
    }
    return out;
}

void SetTriggers(Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
    AnimationTriggers& triggers = static_cast<Selectable&>(c).animationTriggers;
    for (const auto& [name, member] : kTriggers) {
        triggers.*member = v.value(name, triggers.*member);
    }
}

// {"mode": number, "selectOnUp": reference, "selectOnDown", "selectOnLeft", "selectOnRight"}.
constexpr std::pair<const char*, Ref<Selectable> Navigation::*> kNavigationTargets[] = {
    {"selectOnUp", &Navigation::selectOnUp},
    {"selectOnDown", &Navigation::selectOnDown},
    {"selectOnLeft", &Navigation::selectOnLeft},
    {"selectOnRight", &Navigation::selectOnRight}};

nlohmann::json NavigationJson(const Component& c, const ObjectReferenceMap& refs) {
    const Navigation& nav = static_cast<const Selectable&>(c).navigation;
    // The double braces build an object with one member, because the inner pair starts with a
    // string; the loop can then add its targets by key.
    nlohmann::json out{{"mode", nav.mode}};
    for (const auto& [name, member] : kNavigationTargets) {
        // Targets are stored as references and not as nested widgets, so two widgets that point at
        // each other, one up and one down, cause no endless recursion.
        out[name] = refs.Store((nav.*member).Get());
    }
    return out;
}

void SetNavigation(Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
    Navigation& nav = static_cast<Selectable&>(c).navigation;
    nav.mode = v.value("mode", nav.mode);
    for (const auto& [name, member] : kNavigationTargets) {
        // As with the state sprites, an absent key keeps the current target, while a present one
        // that does not lead to a Selectable stores null.
        if (auto it = v.find(name); it != v.end()) {
            nav.*member = dynamic_cast<Selectable*>(refs.Resolve(*it));
        }
    }
}

// Fields shared by the widgets built on Selectable, added ahead of each widget's own. The four
// composite settings are pushed by hand with a writer and a reader, and these cast to Selectable,
// so C must derive from it.
template <class C> void SelectableFields(R::Type& t) {
    R::AddAccessors(t, "interactable", &C::Interactable, &C::SetInteractable);
    R::AddField(t, "transition", &C::transition);
    t.fields.push_back({"colors", ColorBlockJson, SetColorBlock});
    t.fields.push_back({"spriteState", SpriteStateJson, SetSpriteState});
    t.fields.push_back({"animationTriggers", TriggersJson, SetTriggers});
    t.fields.push_back({"navigation", NavigationJson, SetNavigation});
    // Bound after the interactable flag and the colours: SetInteractable can start a colour
    // change, which is skipped while there is no target graphic.
    R::AddReference(t, "targetGraphic", &C::targetGraphic);
}

// Fields shared by the horizontal and vertical groups, which are separate types with the same
// stored settings.
template <class C> void RowFields(R::Type& t) {
    R::AddField(t, "padding", &C::padding);
    R::AddField(t, "childAlignment", &C::childAlignment);
    R::AddField(t, "spacing", &C::spacing);
    R::AddField(t, "childForceExpandWidth", &C::childForceExpandWidth);
    R::AddField(t, "childForceExpandHeight", &C::childForceExpandHeight);
    R::AddField(t, "childControlWidth", &C::childControlWidth);
    R::AddField(t, "childControlHeight", &C::childControlHeight);
}

// A dropdown's options as [{"text": ..., "image": reference}].
nlohmann::json DropdownOptions(const Component& c, const ObjectReferenceMap& refs) {
    // Created as an array, so that a dropdown without options is stored as [] and not as null.
    nlohmann::json options = nlohmann::json::array();
    for (const auto& option : static_cast<const Dropdown&>(c).Options()) {
        options.push_back({{"text", option.text}, {"image", refs.Store(option.image.Get())}});
    }
    return options;
}

// An event's stored listeners as [{"target": reference, "method": name, "argument": value}], the
// argument left out when the call passes the event's own value.
template <class C, class E> void AddListeners(R::Type& t, std::string_view field, E C::*member) {
    // The lambdas capture the member pointer by value because they run after AddListeners has
    // returned. The name is copied into a string for the same reason, as a string_view does not
    // own its text.
    t.fields.push_back(
        {std::string(field),
         [member](const Component& c, const ObjectReferenceMap& refs) {
             nlohmann::json calls = nlohmann::json::array();
             for (const auto& call : (static_cast<const C&>(c).*member).PersistentCalls()) {
                 nlohmann::json stored{{"target", refs.Store(call.target.Get())}, {"method", call.method}};
                 // Null stands for no fixed argument. A call that always passes true is stored
                 // with "argument": true, while one that takes the event's value has only its
                 // target and method, and the reader turns the missing key back into null.
                 if (!call.argument.is_null()) {
                     stored["argument"] = call.argument;
                 }
                 calls.push_back(std::move(stored));
             }
             return calls;
         },
         [member](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
             // The whole list is built first, so an entry without a target or a method throws
             // while the event still has its old calls.
             std::vector<PersistentCall> calls;
             for (const auto& stored : v) {
                 calls.push_back({refs.Resolve(stored.at("target")), stored.at("method").get<std::string>(),
                                  stored.value("argument", nlohmann::json())});
             }
             (static_cast<C&>(c).*member).SetPersistentCalls(std::move(calls));
         }});
}

void SetDropdownOptions(Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
    // Text and image keys are both required, as at() throws without them. The new list is built
    // aside, so a bad entry leaves the dropdown's options as they were. An image reference that is
    // not a Sprite gives the option a null image.
    std::vector<Dropdown::OptionData> options;
    for (const auto& option : v) {
        options.push_back(
            {option.at("text").get<std::string>(), dynamic_cast<Sprite*>(refs.Resolve(option.at("image")))});
    }
    static_cast<Dropdown&>(c).SetOptions(std::move(options));
}

} // namespace

// Can be called again, since RegisterOnce leaves alone a type that already has fields. A new field
// whose setter reads another setting belongs after that setting. The key strings are the stored
// format, so they need to stay the same when a C++ member is renamed.
void UIFieldRegistration::Register() {
    // The anchored position goes last: it is relative to the anchors and pivot.
    RegisterOnce<RectTransform>("RectTransform", [](R::Type& t) {
        R::AddAccessors(t, "anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
        R::AddAccessors(t, "anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
        R::AddAccessors(t, "pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
        R::AddAccessors(t, "sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
        R::AddAccessors(t, "anchoredPosition", &RectTransform::AnchoredPosition,
                        &RectTransform::SetAnchoredPosition);
    });
    RegisterOnce<Canvas>("Canvas", [](R::Type& t) {
        R::AddField(t, "renderMode", &Canvas::renderMode);
        R::AddReference(t, "worldCamera", &Canvas::worldCamera);
        R::AddField(t, "planeDistance", &Canvas::planeDistance);
        R::AddField(t, "sortingLayerID", &Canvas::sortingLayerID);
        R::AddField(t, "overrideSorting", &Canvas::overrideSorting);
        R::AddField(t, "additionalShaderChannels", &Canvas::additionalShaderChannels);
        R::AddField(t, "referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
        R::AddAccessors(t, "sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    });
    RegisterOnce<CanvasScaler>("CanvasScaler", [](R::Type& t) {
        R::AddField(t, "uiScaleMode", &CanvasScaler::uiScaleMode);
        R::AddField(t, "scaleFactor", &CanvasScaler::scaleFactor);
        R::AddField(t, "referenceResolution", &CanvasScaler::referenceResolution);
        R::AddField(t, "screenMatchMode", &CanvasScaler::screenMatchMode);
        R::AddField(t, "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        R::AddField(t, "referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
        R::AddField(t, "fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI);
        R::AddField(t, "defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
    });
    RegisterOnce<CanvasGroup>("CanvasGroup", [](R::Type& t) {
        R::AddField(t, "alpha", &CanvasGroup::alpha);
        R::AddField(t, "interactable", &CanvasGroup::interactable);
        R::AddField(t, "blocksRaycasts", &CanvasGroup::blocksRaycasts);
        R::AddField(t, "ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    RegisterOnce<GraphicRaycaster>("GraphicRaycaster", [](R::Type& t) {
        R::AddField(t, "ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    });
    RegisterOnce<Image>("Image", [](R::Type& t) {
        GraphicFields<Image>(t);
        // GetSprite returns the assigned sprite and not the override, so an override set at run
        // time does not end up in the stored data.
        R::AddReferenceAccessors(t, "sprite", &Image::GetSprite, &Image::SetSprite);
        R::AddAccessors(t, "type", &Image::GetType, &Image::SetType);
        R::AddAccessors(t, "fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
        R::AddAccessors(t, "fillAmount", &Image::FillAmount, &Image::SetFillAmount);
        R::AddField(t, "fillOrigin", &Image::fillOrigin);
        R::AddField(t, "fillClockwise", &Image::fillClockwise);
        R::AddField(t, "preserveAspect", &Image::preserveAspect);
        R::AddAccessors(t, "fillCenter", &Image::FillCenter, &Image::SetFillCenter);
    });
    RegisterOnce<RawImage>("RawImage", [](R::Type& t) {
        GraphicFields<RawImage>(t);
        R::AddReferenceAccessors(t, "texture", &RawImage::GetTexture, &RawImage::SetTexture);
        R::AddAccessors(t, "uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
    });
    RegisterOnce<Text>("Text", [](R::Type& t) {
        GraphicFields<Text>(t);
        R::AddReferenceAccessors(t, "font", &Text::GetFont, &Text::SetFont);
        R::AddAccessors(t, "fontSize", &Text::FontSize, &Text::SetFontSize);
        R::AddAccessors(t, "alignment", &Text::Alignment, &Text::SetAlignment);
        R::AddAccessors(t, "richText", &Text::SupportRichText, &Text::SetSupportRichText);
        R::AddAccessors(t, "lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing);
        R::AddField(t, "horizontalOverflow", &Text::horizontalOverflow);
        R::AddField(t, "verticalOverflow", &Text::verticalOverflow);
        R::AddAccessors(t, "text", &Text::GetText, &Text::SetText);
    });
    RegisterOnce<Button>("Button", [](R::Type& t) {
        SelectableFields<Button>(t);
        AddListeners(t, "onClick", &Button::onClick);
    });
    RegisterOnce<Toggle>("Toggle", [](R::Type& t) {
        SelectableFields<Toggle>(t);
        R::AddReference(t, "graphic", &Toggle::graphic);
        // The group comes before isOn, so the toggle already has its group when its state is
        // applied.
        R::AddReferenceAccessors(t, "group", &Toggle::Group, &Toggle::SetGroup);
        R::AddAccessors(t, "isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
        AddListeners(t, "onValueChanged", &Toggle::onValueChanged);
    });
    // Has no settings to store, but registering it makes the type known by name. Its field list
    // stays empty, so the empty lambda runs on each Register call and adds nothing.
    RegisterOnce<ToggleGroup>("ToggleGroup", [](R::Type&) {});
    // Range before value, so that the value is clamped to the stored range.
    RegisterOnce<Slider>("Slider", [](R::Type& t) {
        SelectableFields<Slider>(t);
        R::AddReference(t, "fillRect", &Slider::fillRect);
        R::AddReference(t, "handleRect", &Slider::handleRect);
        R::AddField(t, "direction", &Slider::direction);
        R::AddAccessors(t, "minValue", &Slider::MinValue, &Slider::SetMinValue);
        R::AddAccessors(t, "maxValue", &Slider::MaxValue, &Slider::SetMaxValue);
        R::AddAccessors(t, "wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers);
        // With a stored range of 0 to 100 and a value of 40, setting the value first would clamp
        // it to whatever range the slider had before. The whole-numbers flag is also in place by
        // now.
        R::AddAccessors(t, "value", &Slider::Value, &Slider::SetValueWithoutNotify);
        AddListeners(t, "onValueChanged", &Slider::onValueChanged);
    });
    RegisterOnce<Scrollbar>("Scrollbar", [](R::Type& t) {
        SelectableFields<Scrollbar>(t);
        R::AddReference(t, "handleRect", &Scrollbar::handleRect);
        R::AddField(t, "direction", &Scrollbar::direction);
        R::AddField(t, "numberOfSteps", &Scrollbar::numberOfSteps);
        R::AddAccessors(t, "size", &Scrollbar::Size, &Scrollbar::SetSize);
        R::AddAccessors(t, "value", &Scrollbar::Value, &Scrollbar::SetValueWithoutNotify);
    });
    RegisterOnce<ScrollRect>("ScrollRect", [](R::Type& t) {
        R::AddReference(t, "content", &ScrollRect::content);
        R::AddReference(t, "viewport", &ScrollRect::viewport);
        R::AddField(t, "horizontal", &ScrollRect::horizontal);
        R::AddField(t, "vertical", &ScrollRect::vertical);
        R::AddField(t, "movementType", &ScrollRect::movementType);
        R::AddField(t, "elasticity", &ScrollRect::elasticity);
        R::AddField(t, "inertia", &ScrollRect::inertia);
        R::AddField(t, "decelerationRate", &ScrollRect::decelerationRate);
        R::AddField(t, "scrollSensitivity", &ScrollRect::scrollSensitivity);
        R::AddReferenceAccessors(t, "horizontalScrollbar", &ScrollRect::HorizontalScrollbar,
                                 &ScrollRect::SetHorizontalScrollbar);
        R::AddReferenceAccessors(t, "verticalScrollbar", &ScrollRect::VerticalScrollbar,
                                 &ScrollRect::SetVerticalScrollbar);
    });
    RegisterOnce<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                        [](R::Type& t) { RowFields<HorizontalLayoutGroup>(t); });
    RegisterOnce<VerticalLayoutGroup>("VerticalLayoutGroup",
                                      [](R::Type& t) { RowFields<VerticalLayoutGroup>(t); });
    // Lists padding, alignment and spacing itself instead of calling RowFields, which would also
    // bind the force-expand and control flags that are not among the grid's settings.
    RegisterOnce<GridLayoutGroup>("GridLayoutGroup", [](R::Type& t) {
        R::AddField(t, "padding", &GridLayoutGroup::padding);
        R::AddField(t, "childAlignment", &GridLayoutGroup::childAlignment);
        R::AddField(t, "startCorner", &GridLayoutGroup::startCorner);
        R::AddField(t, "startAxis", &GridLayoutGroup::startAxis);
        R::AddField(t, "cellSize", &GridLayoutGroup::cellSize);
        R::AddField(t, "spacing", &GridLayoutGroup::spacing);
        R::AddField(t, "constraint", &GridLayoutGroup::constraint);
        R::AddField(t, "constraintCount", &GridLayoutGroup::constraintCount);
    });
    RegisterOnce<LayoutElement>("LayoutElement", [](R::Type& t) {
        R::AddField(t, "ignoreLayout", &LayoutElement::ignoreLayout);
        R::AddField(t, "minWidth", &LayoutElement::minWidth);
        R::AddField(t, "minHeight", &LayoutElement::minHeight);
        R::AddField(t, "preferredWidth", &LayoutElement::preferredWidth);
        R::AddField(t, "preferredHeight", &LayoutElement::preferredHeight);
        R::AddField(t, "flexibleWidth", &LayoutElement::flexibleWidth);
        R::AddField(t, "flexibleHeight", &LayoutElement::flexibleHeight);
        R::AddField(t, "layoutPriority", &LayoutElement::layoutPriority);
    });
    RegisterOnce<ContentSizeFitter>("ContentSizeFitter", [](R::Type& t) {
        R::AddField(t, "horizontalFit", &ContentSizeFitter::horizontalFit);
        R::AddField(t, "verticalFit", &ContentSizeFitter::verticalFit);
    });
    // The limit before the text, so that the text is cut to the stored limit.
    RegisterOnce<InputField>("InputField", [](R::Type& t) {
        SelectableFields<InputField>(t);
        R::AddReference(t, "textComponent", &InputField::textComponent);
        // The text component and content type also come before the text. Setting the text writes
        // DisplayText to the component, so with Password already in place "abc" shows as "***";
        // otherwise the plain letters would appear.
        R::AddField(t, "contentType", &InputField::contentType);
        R::AddField(t, "characterLimit", &InputField::characterLimit);
        // With a limit of 4, a stored "abcdef" loads as "abcd". This setter does not run the
        // characters through Validate and raises no value-changed event.
        R::AddAccessors(t, "text", &InputField::GetText, &InputField::SetTextWithoutNotify);
        AddListeners(t, "onValueChanged", &InputField::onValueChanged);
        AddListeners(t, "onEndEdit", &InputField::onEndEdit);
    });
    // The options before the value, so that the value is clamped to the stored list.
    RegisterOnce<Dropdown>("Dropdown", [](R::Type& t) {
        SelectableFields<Dropdown>(t);
        R::AddReference(t, "captionText", &Dropdown::captionText);
        R::AddReference(t, "captionImage", &Dropdown::captionImage);
        // The member cannot share its key's name, because template is a C++ keyword.
        R::AddReference(t, "template", &Dropdown::templateRect);
        R::AddReference(t, "itemText", &Dropdown::itemText);
        R::AddReference(t, "itemImage", &Dropdown::itemImage);
        t.fields.push_back({"options", DropdownOptions, SetDropdownOptions});
        // With three stored options a value of 2 is in range; applied earlier, it would be clamped
        // to the list the dropdown held before.
        R::AddAccessors(t, "value", &Dropdown::Value, &Dropdown::SetValueWithoutNotify);
        AddListeners(t, "onValueChanged", &Dropdown::onValueChanged);
    });
    RegisterOnce<Mask>("Mask", [](R::Type& t) {
        R::AddAccessors(t, "showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic);
    });
    RegisterOnce<RectMask2D>("RectMask2D", [](R::Type&) {});
}

} // namespace Engine
