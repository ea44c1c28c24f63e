/*
 * Makes the widgets available to a Lua state in one pass: the general UI bindings, then the
 * component fields, then the control-type codes, and last the wraps, each registered inside the
 * module that is open at that moment.
 */
#include "widgets/WidgetsScriptBindings.h"

#include "engine/core/ComponentType.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/UIScriptBindings.h"
#include "ui/UITypeDef.h"
#include "widgets/BrixFramework_BulletScreenWrap.h"
#include "widgets/BrixFramework_RookieUIHelperWrap.h"
#include "widgets/BrixFramework_SceneCaptureBgWrap.h"
#include "widgets/BulletScreen.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/Quern_UI_FlyIconPoolWrap.h"
#include "widgets/Quern_UI_FlyIconWidgetWrap.h"
#include "widgets/Quern_UI_MiniMapHelperWrap.h"
#include "widgets/Quern_UI_MsgMovePoolWrap.h"
#include "widgets/Quern_UI_NumberKeyboardWrap.h"
#include "widgets/Quern_UI_TextNumberJumperWrap.h"
#include "widgets/Quern_UI_UICompassRotatorManagerWrap.h"
#include "widgets/TextNumberJumper.h"
#include "widgets/WidgetsComponentFields.h"

namespace Quern {

void WidgetsScriptBindings::Bind(Engine::LuaState& state) {
    UIScriptBindings::Bind(state);
    WidgetsComponentFields::Register();
    using Engine::ComponentType;
    // Held by reference, so the entries below go into the shared table itself; a plain copy would
    // lose them. Each code must stay unique there, as a later assignment to the same index
    // replaces the earlier type.
    auto& controls = UITypeDef::ControlType();
    controls[19] = &ComponentType::Of<UI::MsgMovePool>();
    controls[20] = &ComponentType::Of<UI::TextNumberJumper>();
    controls[27] = &ComponentType::Of<UI::NumberKeyboard>();
    controls[30] = &ComponentType::Of<BrixFramework::BulletScreen>();
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_BulletScreenWrap::Register(r);
    BrixFramework_RookieUIHelperWrap::Register(r);
    BrixFramework_SceneCaptureBgWrap::Register(r);
    // Closes BrixFramework before Quern opens, which makes the two siblings rather than nested
    // modules.
    r.EndModule();
    r.BeginModule("Quern");
    r.BeginModule("UI");
    Quern_UI_NumberKeyboardWrap::Register(r);
    Quern_UI_MsgMovePoolWrap::Register(r);
    Quern_UI_MiniMapHelperWrap::Register(r);
    Quern_UI_FlyIconPoolWrap::Register(r);
    Quern_UI_FlyIconWidgetWrap::Register(r);
    Quern_UI_UICompassRotatorManagerWrap::Register(r);
    Quern_UI_TextNumberJumperWrap::Register(r);
    // The three calls close UI, Quern and the outer module in turn; each BeginModule needs its own
    // EndModule.
    r.EndModule();
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
