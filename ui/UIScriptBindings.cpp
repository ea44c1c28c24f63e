/*
 * Prepares a script state for the UI in one pass: the render bindings first, then component
 * fields, delegate types and control codes, and last the wrapped classes, sorted into modules. The
 * control-type table is assigned as a whole, so entries put there earlier are lost and code adding
 * its own must run after Bind. Scripts refer to controls by these numbers, so existing ones must
 * keep their meaning; 19, 20, 22 and 27 are not assigned here. UIProgressBar and UIProgressCircle
 * have no code of their own, only their base class has one.
 */
#include "ui/UIScriptBindings.h"

#include "engine/core/ComponentType.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/layout/LayoutElement.h"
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
#include "foundation/DelegateFactory.h"
#include "kits/touch/TouchButton.h"
#include "render/RenderScriptBindings.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/AbilityImageHelper.h"
#include "ui/AbilityImageHelperWrap.h"
#include "ui/BrixFramework_IntegerToStringWrap.h"
#include "ui/BrixFramework_TweenInfWrap.h"
#include "ui/BrixFramework_WatcherSystemWrap.h"
#include "ui/ClickUI.h"
#include "ui/EmojiText.h"
#include "ui/FrameAnimation.h"
#include "ui/FrameAnimationWrap.h"
#include "ui/Quern_QControllerWrap.h"
#include "ui/Quern_UI_BatchCanvasWrap.h"
#include "ui/Quern_UI_ClickUIWrap.h"
#include "ui/Quern_UI_EmojiTextWrap.h"
#include "ui/Quern_UI_UIAniWrap.h"
#include "ui/Quern_UI_UIControllerWrap.h"
#include "ui/Quern_UI_UIDragPageWrap.h"
#include "ui/Quern_UI_UIMaterialProgressBaseWrap.h"
#include "ui/Quern_UI_UIModuleWrap.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopHorizontalWrap.h"
#include "ui/ScrollRectLoopVertical.h"
#include "ui/ScrollRectLoopVerticalWrap.h"
#include "ui/ScrollRectLoopWrap.h"
#include "ui/ScrollRectUVImage.h"
#include "ui/ScrollRectUVImageWrap.h"
#include "ui/UIAni.h"
#include "ui/UIComponentFields.h"
#include "ui/UIController.h"
#include "ui/UIDragPage.h"
#include "ui/UIMaterialProgressBase.h"
#include "ui/UITypeDef.h"

namespace Quern {

void UIScriptBindings::Bind(Engine::LuaState& state) {
    // The layer below binds first, so its classes and delegates are in place before the UI adds
    // its own.
    RenderScriptBindings::Bind(state);
    UIComponentFields::Register();
    // The delegate is filed under a type name given as text, which the compiler can't check
    // against the signature; change the two together.
    DelegateFactory::Add<void(const std::string&, const std::string&)>("Quern.UI.EmojiText.HrefClickEvent");
    // The signature here must match the one given to Construct in the System module further down.
    DelegateFactory::Add<void(UI::UIController*)>("System.Action<Quern.UI.UIController>");
    using Engine::ComponentType;
    // The widgets and the world add their codes to these.
    UITypeDef::ControlType() = {
        {1, &ComponentType::Of<Engine::Text>()},
        {2, &ComponentType::Of<Engine::Button>()},
        {3, &ComponentType::Of<Engine::Dropdown>()},
        {4, &ComponentType::Of<Engine::Image>()},
        {5, &ComponentType::Of<Engine::InputField>()},
        {6, &ComponentType::Of<Engine::RawImage>()},
        {7, &ComponentType::Of<Engine::Scrollbar>()},
        {8, &ComponentType::Of<Engine::ScrollRect>()},
        {9, &ComponentType::Of<ScrollRectUVImage>()},
        {10, &ComponentType::Of<Engine::Slider>()},
        {11, &ComponentType::Of<Engine::Toggle>()},
        {12, &ComponentType::Of<ScrollRectLoopHorizontal>()},
        {13, &ComponentType::Of<ScrollRectLoopVertical>()},
        {14, &ComponentType::Of<Engine::LayoutElement>()},
        {15, &ComponentType::Of<FrameAnimation>()},
        {16, &ComponentType::Of<Engine::RectMask2D>()},
        {17, &ComponentType::Of<UI::EmojiText>()},
        {18, &ComponentType::Of<UI::UIAni>()},
        {21, &ComponentType::Of<UI::ClickUI>()},
        {23, &ComponentType::GameObjectType()},
        {24, &ComponentType::Of<TouchButton>()},
        {25, &ComponentType::Of<BrixFramework::EffectSystem::LazyEffectPlayer>()},
        {26, &ComponentType::Of<UI::UIMaterialProgressBase>()},
        {28, &ComponentType::Of<AbilityImageHelper>()},
        {29, &ComponentType::Of<UI::UIDragPage>()},
    };
    // The registrar keeps track of the open module, so where a Register call stands between
    // BeginModule and EndModule decides the script name of its class.
    Engine::LuaRegistrar r(state);
    // The empty name opens the root module, which stays open until the last EndModule; the other
    // modules are all nested in it.
    r.BeginModule("");
    // Registered straight in the root, so scripts reach this class without a module prefix.
    AbilityImageHelperWrap::Register(r);
    r.BeginModule("Engine");
    // Nested in Engine, so the five classes below appear under Engine.UI, although some of their
    // C++ types live in other namespaces.
    r.BeginModule("UI");
    FrameAnimationWrap::Register(r);
    ScrollRectUVImageWrap::Register(r);
    ScrollRectLoopWrap::Register(r);
    ScrollRectLoopVerticalWrap::Register(r);
    ScrollRectLoopHorizontalWrap::Register(r);
    // Closes UI, and the next call closes Engine; leaving one out would put BrixFramework inside
    // the module still open.
    r.EndModule();
    r.EndModule();
    r.BeginModule("BrixFramework");
    BrixFramework_IntegerToStringWrap::Register(r);
    BrixFramework_TweenInfWrap::Register(r);
    BrixFramework_WatcherSystemWrap::Register(r);
    r.EndModule();
    r.BeginModule("Quern");
    Quern_QControllerWrap::Register(r);
    // A second module called UI, separate from the one above because its parent is Quern.
    r.BeginModule("UI");
    Quern_UI_UIModuleWrap::Register(r);
    Quern_UI_UIControllerWrap::Register(r);
    Quern_UI_EmojiTextWrap::Register(r);
    Quern_UI_UIAniWrap::Register(r);
    Quern_UI_UIDragPageWrap::Register(r);
    Quern_UI_UIMaterialProgressBaseWrap::Register(r);
    Quern_UI_BatchCanvasWrap::Register(r);
    Quern_UI_ClickUIWrap::Register(r);
    r.EndModule();
    r.EndModule();
    r.BeginModule("System");
    // Gives scripts a constructor function for the controller callback, with underscores in place
    // of the dots and brackets of the delegate's type name.
    r.ModuleFunction("Action_Quern_UI_UIController", &DelegateFactory::Construct<void(UI::UIController*)>);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
