/*
 * Prepares a script state in three stages: component fields, then the list of permitted delegate
 * types, then the tree of script modules. The delegate list is shared by the whole process, while
 * the modules are written through a registrar made for the state passed in. The stages meet in the
 * delegate constructors: a module function built from DelegateFactory::Construct checks its
 * signature against the list each time a script calls it. A signature offered as a constructor
 * therefore needs an Add as well, or the script call ends in an error.
 */
#include "foundation/FoundationScriptBindings.h"

#include "engine/anim/lua/Engine_AnimationClipWrap.h"
#include "engine/anim/lua/Engine_AnimationEventWrap.h"
#include "engine/anim/lua/Engine_AnimatorOverrideControllerWrap.h"
#include "engine/anim/lua/Engine_AnimatorStateInfoWrap.h"
#include "engine/anim/lua/Engine_AnimatorWrap.h"
#include "engine/anim/lua/Engine_RuntimeAnimatorControllerWrap.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/lua/Engine_AudioClipWrap.h"
#include "engine/assets/lua/Engine_AudioClip_PCMReaderCallbackWrap.h"
#include "engine/assets/lua/Engine_AudioMixerGroupWrap.h"
#include "engine/assets/lua/Engine_MaterialWrap.h"
#include "engine/assets/lua/Engine_Texture2DWrap.h"
#include "engine/assets/lua/Engine_TextureWrap.h"
#include "engine/audio/lua/Engine_AudioSourceWrap.h"
#include "engine/core/GameObject.h"
#include "engine/core/lua/Engine_BehaviourWrap.h"
#include "engine/core/lua/Engine_ComponentWrap.h"
#include "engine/core/lua/Engine_GameObjectWrap.h"
#include "engine/core/lua/Engine_TimeWrap.h"
#include "engine/core/lua/Engine_TransformWrap.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/nav/lua/Engine_AI_NavMeshAgentWrap.h"
#include "engine/nav/lua/Engine_AI_NavMeshPathWrap.h"
#include "engine/nav/lua/Engine_AI_NavMeshWrap.h"
#include "engine/net/lua/Engine_Networking_WebRequestWrap.h"
#include "engine/physics/lua/Engine_BoxColliderWrap.h"
#include "engine/physics/lua/Engine_ColliderWrap.h"
#include "engine/platform/lua/Engine_ApplicationWrap.h"
#include "engine/render/lua/Engine_CameraWrap.h"
#include "engine/render/lua/Engine_ParticleSystemWrap.h"
#include "engine/render/lua/Engine_QualitySettingsWrap.h"
#include "engine/render/lua/Engine_RenderSettingsWrap.h"
#include "engine/render/lua/Engine_ResolutionWrap.h"
#include "engine/render/lua/Engine_ScreenWrap.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_CanvasGroupWrap.h"
#include "engine/ui/lua/Engine_CanvasWrap.h"
#include "engine/ui/lua/Engine_EventSystems_EventSystemWrap.h"
#include "engine/ui/lua/Engine_EventSystems_PointerEventDataWrap.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/lua/Engine_RectTransformWrap.h"
#include "engine/ui/lua/Engine_RenderModeWrap.h"
#include "engine/ui/lua/Engine_SpriteWrap.h"
#include "engine/ui/lua/Engine_TextAnchorWrap.h"
#include "engine/ui/lua/Engine_UI_ButtonWrap.h"
#include "engine/ui/lua/Engine_UI_CanvasScalerWrap.h"
#include "engine/ui/lua/Engine_UI_ContentSizeFitterWrap.h"
#include "engine/ui/lua/Engine_UI_DropdownWrap.h"
#include "engine/ui/lua/Engine_UI_GraphicRaycasterWrap.h"
#include "engine/ui/lua/Engine_UI_GraphicWrap.h"
#include "engine/ui/lua/Engine_UI_GridLayoutGroupWrap.h"
#include "engine/ui/lua/Engine_UI_HorizontalLayoutGroupWrap.h"
#include "engine/ui/lua/Engine_UI_HorizontalOrVerticalLayoutGroupWrap.h"
#include "engine/ui/lua/Engine_UI_ImageWrap.h"
#include "engine/ui/lua/Engine_UI_InputFieldWrap.h"
#include "engine/ui/lua/Engine_UI_LayoutElementWrap.h"
#include "engine/ui/lua/Engine_UI_LayoutGroupWrap.h"
#include "engine/ui/lua/Engine_UI_MaskWrap.h"
#include "engine/ui/lua/Engine_UI_NavigationWrap.h"
#include "engine/ui/lua/Engine_UI_RawImageWrap.h"
#include "engine/ui/lua/Engine_UI_RectMask2DWrap.h"
#include "engine/ui/lua/Engine_UI_ScrollRectWrap.h"
#include "engine/ui/lua/Engine_UI_ScrollbarWrap.h"
#include "engine/ui/lua/Engine_UI_SelectableWrap.h"
#include "engine/ui/lua/Engine_UI_SliderWrap.h"
#include "engine/ui/lua/Engine_UI_TextWrap.h"
#include "engine/ui/lua/Engine_UI_ToggleGroupWrap.h"
#include "engine/ui/lua/Engine_UI_ToggleWrap.h"
#include "engine/ui/lua/Engine_UI_VerticalLayoutGroupWrap.h"
#include "engine/ui/widgets/InputField.h"
#include "foundation/DelegateFactory.h"
#include "foundation/FoundationComponentFields.h"
#include "foundation/QBehaviour.h"
#include "foundation/QBehaviourWrap.h"
#include "foundation/loaders/Quern_LoaderBaseWrap.h"
#include "foundation/loaders/Quern_LoaderFactoryWrap.h"
#include "foundation/loaders/Quern_LoaderModeWrap.h"
#include "foundation/loaders/Quern_LoaderObjectWrap.h"
#include "foundation/loaders/Quern_LoaderSceneWrap.h"
#include "foundation/log/DebugWrap.h"
#include "foundation/web/BrixFramework_WebLoaderStateWrap.h"
#include "foundation/web/BrixFramework_WebLoaderWrap.h"
#include "foundation/web/BrixFramework_WebResourcesHelperWrap.h"
#include "foundation/web/HttpModule.h"
#include "foundation/web/RillSDK_HttpUtilsWrap.h"
#include "foundation/web/RillSDK_ResponseCodeWrap.h"
#include "kits/ObjectPoolWrap.h"
#include "kits/TemplatePoolWrap.h"
#include "kits/touch/Gesture.h"
#include "kits/touch/TouchButtonWrap.h"
#include "kits/touch/TouchControlWrap.h"
#include "kits/touch/TouchKit_Gesture_BaseFingerWrap.h"
#include "kits/touch/TouchKit_Gesture_GestureWrap.h"

namespace Quern {

// Clear drops whatever was in the shared list, so types added elsewhere before this call are lost
// and further ones have to be added after it. CreateDelegate consults the list even before Accept
// runs, so making a delegate between Clear and the matching Add would throw.
void FoundationScriptBindings::Bind(Engine::LuaState& state) {
    FoundationComponentFields::Register();
    // The delegate types scripts may make; each subsystem above adds its own.
    DelegateFactory::Clear();
    // The key is the C++ type std::function<Sig>, and the text is only the stored name. One entry
    // thus serves every callback with the same signature, and adding a signature twice replaces
    // the name instead of making a second entry.
    DelegateFactory::Add<void()>("System.Action");
    // The const reference to a shared_ptr is part of the signature. A handler declared to take the
    // shared_ptr by value would be a different key and would not match this entry.
    DelegateFactory::Add<void(const std::shared_ptr<TouchKit::Gesture::Gesture>&)>(
        "TouchKit.Gesture.Gesture.TouchUpHandler");
    // The span is a writable view of samples owned by the caller, so a handler can fill the buffer
    // in place but must not keep the view after it returns.
    DelegateFactory::Add<void(std::span<float>)>("Engine.AudioClip.PCMReaderCallback");
    // The clip's position callback and the day/night change are the same delegate type as System.Action<int>.
    DelegateFactory::Add<void(Engine::AudioClip*)>("System.Action<Engine.AudioClip>");
    // The pointer parameter makes this a separate key from the AudioClip one above; signatures are
    // matched exactly, with no conversion between pointer types.
    DelegateFactory::Add<void(Engine::RectTransform*)>("Engine.RectTransform.ReapplyDrivenProperties");
    // The canvas will-render callback is the parameterless type, registered first.
    DelegateFactory::Add<char(const std::string&, int, char)>("Engine.UI.InputField.OnValidateInput");
    // This one takes a reference, so the handler is given an existing object and has no null case,
    // unlike the pointer signatures for clips, rectangles and game objects.
    DelegateFactory::Add<void(QBehaviour&)>("System.Action<QBehaviour>");
    DelegateFactory::Add<void(bool, LoaderBase&)>("Quern.LoaderDelgate");
    // This entry and the next share a name but have different keys. Both are needed because the
    // lookup compares whole signatures, and string_view and const std::string& are distinct even
    // though a script sees text either way.
    DelegateFactory::Add<void(std::string_view)>("System.Action<string>");
    // The same script type for handlers of events that pass their text by reference.
    DelegateFactory::Add<void(const std::string&)>("System.Action<string>");
    DelegateFactory::Add<void(Engine::GameObject*)>("System.Action<Engine.GameObject>");
    DelegateFactory::Add<void(int)>("System.Action<int>");
    // The number of parameters counts too: one, two and three floats are three separate types,
    // each with its own entry in this list.
    DelegateFactory::Add<void(float, float, float)>("System.Action<float,float,float>");
    DelegateFactory::Add<void(bool)>("System.Action<bool>");
    DelegateFactory::Add<void(int, int, float)>("System.Action<int,int,float>");
    DelegateFactory::Add<void(float)>("System.Action<float>");
    DelegateFactory::Add<void(int, int)>("System.Action<int,int>");
    DelegateFactory::Add<void(float, float)>("System.Action<float,float>");
    // Parameter order is part of the key, so this entry admits (float, int) and does not cover
    // (int, float). The System module below has no constructor function for this type or the next,
    // but CreateDelegate can still build them from a plain script function.
    DelegateFactory::Add<void(float, int)>("System.Action<float,int>");
    DelegateFactory::Add<void(bool, int, int, int)>("System.Action<bool,int,int,int>");
    // The optional text lets a handler tell an absent string from an empty one, a difference that
    // the string_view form further down cannot express. That is why the two texture callbacks are
    // separate entries.
    DelegateFactory::Add<void(RillSDK::ResponseCode, Engine::Texture2D*, const std::optional<std::string>&)>(
        "RillSDK.DelegateTextureResponseCallBack");
    DelegateFactory::Add<void(RillSDK::ResponseCode, const std::optional<std::string>&)>(
        "RillSDK.DelegateResponseCallBack");
    DelegateFactory::Add<void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view)>(
        "System.Action<RillSDK.ResponseCode,Engine.Texture2D,string>");
    // Installed once the list is filled. Require reads the live list on each check rather than a
    // copy, so a type added after this point is accepted without calling Accept again.
    DelegateFactory::Accept();
    // The BeginModule and EndModule calls below must stay balanced. A missing or extra EndModule
    // would put everything registered after it at the wrong level.
    Engine::LuaRegistrar r(state);
    // The empty name opens the outermost level, which stays open until the last EndModule. The
    // three classes here and the two pools further down sit directly in it.
    r.BeginModule("");
    TouchButtonWrap::Register(r);
    TouchControlWrap::Register(r);
    QBehaviourWrap::Register(r);
    r.BeginModule("Engine");
    Engine::Engine_ComponentWrap::Register(r);
    Engine::Engine_TransformWrap::Register(r);
    Engine::Engine_BehaviourWrap::Register(r);
    Engine::Engine_AudioSourceWrap::Register(r);
    Engine::Engine_GameObjectWrap::Register(r);
    // Collider goes in before BoxCollider, as Texture does before Texture2D further down, so the
    // general class is already registered when the specific one is added.
    Engine::Engine_ColliderWrap::Register(r);
    Engine::Engine_BoxColliderWrap::Register(r);
    Engine::Engine_TimeWrap::Register(r);
    Engine::Engine_ApplicationWrap::Register(r);
    Engine::Engine_CameraWrap::Register(r);
    Engine::Engine_ParticleSystemWrap::Register(r);
    Engine::Engine_RectTransformWrap::Register(r);
    Engine::Engine_CanvasWrap::Register(r);
    Engine::Engine_CanvasGroupWrap::Register(r);
    Engine::Engine_RenderModeWrap::Register(r);
    Engine::Engine_SpriteWrap::Register(r);
    Engine::Engine_MaterialWrap::Register(r);
    Engine::Engine_AudioClipWrap::Register(r);
    Engine::Engine_AudioMixerGroupWrap::Register(r);
    Engine::Engine_TextureWrap::Register(r);
    Engine::Engine_Texture2DWrap::Register(r);
    Engine::Engine_ScreenWrap::Register(r);
    Engine::Engine_ResolutionWrap::Register(r);
    Engine::Engine_QualitySettingsWrap::Register(r);
    Engine::Engine_RenderSettingsWrap::Register(r);
    Engine::Engine_AnimatorWrap::Register(r);
    Engine::Engine_AnimatorStateInfoWrap::Register(r);
    Engine::Engine_RuntimeAnimatorControllerWrap::Register(r);
    Engine::Engine_AnimatorOverrideControllerWrap::Register(r);
    Engine::Engine_AnimationClipWrap::Register(r);
    Engine::Engine_AnimationEventWrap::Register(r);
    Engine::Engine_TextAnchorWrap::Register(r);
    // The open module decides where a class lands, not its C++ namespace: this wrap is registered
    // inside Engine although it is not an Engine:: type.
    DebugWrap::Register(r);
    r.BeginModule("AI");
    Engine::Engine_AI_NavMeshAgentWrap::Register(r);
    Engine::Engine_AI_NavMeshWrap::Register(r);
    Engine::Engine_AI_NavMeshPathWrap::Register(r);
    r.EndModule();
    // Opened while Engine is still open, so the widgets land in Engine.UI.
    r.BeginModule("UI");
    Engine::Engine_UI_GraphicWrap::Register(r);
    Engine::Engine_UI_ImageWrap::Register(r);
    Engine::Engine_UI_RawImageWrap::Register(r);
    Engine::Engine_UI_TextWrap::Register(r);
    Engine::Engine_UI_NavigationWrap::Register(r);
    Engine::Engine_UI_SelectableWrap::Register(r);
    Engine::Engine_UI_ButtonWrap::Register(r);
    Engine::Engine_UI_ToggleWrap::Register(r);
    Engine::Engine_UI_ToggleGroupWrap::Register(r);
    Engine::Engine_UI_SliderWrap::Register(r);
    Engine::Engine_UI_ScrollbarWrap::Register(r);
    Engine::Engine_UI_ScrollRectWrap::Register(r);
    Engine::Engine_UI_InputFieldWrap::Register(r);
    Engine::Engine_UI_DropdownWrap::Register(r);
    Engine::Engine_UI_LayoutElementWrap::Register(r);
    Engine::Engine_UI_LayoutGroupWrap::Register(r);
    Engine::Engine_UI_HorizontalOrVerticalLayoutGroupWrap::Register(r);
    Engine::Engine_UI_HorizontalLayoutGroupWrap::Register(r);
    Engine::Engine_UI_VerticalLayoutGroupWrap::Register(r);
    Engine::Engine_UI_GridLayoutGroupWrap::Register(r);
    Engine::Engine_UI_ContentSizeFitterWrap::Register(r);
    Engine::Engine_UI_MaskWrap::Register(r);
    Engine::Engine_UI_RectMask2DWrap::Register(r);
    Engine::Engine_UI_CanvasScalerWrap::Register(r);
    Engine::Engine_UI_GraphicRaycasterWrap::Register(r);
    // A level named after the InputField class holds its nested delegate type. The path Engine,
    // UI, InputField, OnValidateInput spells the name given to the same signature in the delegate
    // list.
    r.BeginModule("InputField");
    // Construct wants a function first and, when more arguments are passed, a table second. So
    // (fn) and (fn, self) work, while (fn, nil) counts as two arguments and fails because the
    // second is not a table. It raises the Lua error only after its try block has closed, so the
    // C++ objects inside are destroyed before Lua unwinds the stack.
    r.ModuleFunction("OnValidateInput", &DelegateFactory::Construct<char(const std::string&, int, char)>);
    r.EndModule();
    r.EndModule();
    r.BeginModule("Networking");
    Engine::Engine_Networking_WebRequestWrap::Register(r);
    r.EndModule();
    r.BeginModule("EventSystems");
    Engine::Engine_EventSystems_EventSystemWrap::Register(r);
    Engine::Engine_EventSystems_PointerEventDataWrap::Register(r);
    r.EndModule();
    r.BeginModule("Events");
    // One template covers all payloads, so each instantiation is passed its own script name; two
    // that shared a name would compete for the same place. The empty argument list is the event
    // without a payload, and the last one carries two values.
    Engine::Engine_Events_UIEventWrap<>::Register(r, "UIEvent");
    Engine::Engine_Events_UIEventWrap<bool>::Register(r, "UIEvent_bool");
    Engine::Engine_Events_UIEventWrap<int>::Register(r, "UIEvent_int");
    Engine::Engine_Events_UIEventWrap<float>::Register(r, "UIEvent_float");
    Engine::Engine_Events_UIEventWrap<std::string>::Register(r, "UIEvent_string");
    Engine::Engine_Events_UIEventWrap<Engine::Vector2>::Register(r, "UIEvent_Engine_Vector2");
    Engine::Engine_Events_UIEventWrap<int, Engine::GameObject*>::Register(r, "UIEvent_int_GameObject");
    // The widget events' parameterless listener is the same delegate type as System.Action.
    r.ModuleFunction("UIAction", &DelegateFactory::Construct<void()>);
    r.EndModule();
    r.BeginModule("AudioClip");
    // Uses the same signature as the Engine.AudioClip.PCMReaderCallback entry in the list. If the
    // parameter type changes, both places have to change together.
    r.ModuleFunction("PCMReaderCallback", &DelegateFactory::Construct<void(std::span<float>)>);
    // The position callback is the same delegate type as System.Action<int>.
    r.ModuleFunction("PCMSetPositionCallback", &DelegateFactory::Construct<void(int)>);
    r.EndModule();
    r.BeginModule("RectTransform");
    r.ModuleFunction("ReapplyDrivenProperties", &DelegateFactory::Construct<void(Engine::RectTransform*)>);
    r.EndModule();
    r.BeginModule("Canvas");
    // The canvas will-render callback is the same delegate type as System.Action.
    r.ModuleFunction("WillRenderCanvases", &DelegateFactory::Construct<void()>);
    r.EndModule();
    r.EndModule();
    // Engine has just been closed, so the pools go into the outermost level beside the touch
    // controls.
    ObjectPoolWrap::Register(r);
    TemplatePoolWrap::Register(r);
    r.BeginModule("BrixFramework");
    BrixFramework_WebResourcesHelperWrap::Register(r);
    BrixFramework_WebLoaderStateWrap::Register(r);
    BrixFramework_WebLoaderWrap::Register(r);
    r.EndModule();
    r.BeginModule("TouchKit");
    // Two levels have the same name on purpose of the path: the outer Gesture holds the finger and
    // gesture classes, and the inner one holds the delegate nested in the Gesture class. Together
    // they give TouchKit.Gesture.Gesture.TouchUpHandler, as in the delegate list.
    r.BeginModule("Gesture");
    TouchKit_Gesture_BaseFingerWrap::Register(r);
    TouchKit_Gesture_GestureWrap::Register(r);
    r.BeginModule("Gesture");
    r.ModuleFunction("TouchUpHandler",
                     &DelegateFactory::Construct<void(const std::shared_ptr<TouchKit::Gesture::Gesture>&)>);
    r.EndModule();
    r.EndModule();
    r.EndModule();
    r.BeginModule("Quern");
    Quern_LoaderFactoryWrap::Register(r);
    Quern_LoaderBaseWrap::Register(r);
    Quern_LoaderObjectWrap::Register(r);
    Quern_LoaderModeWrap::Register(r);
    Quern_LoaderSceneWrap::Register(r);
    // Scripts look this function up by its exact text, which matches the spelling in the delegate
    // list, so renaming it would break the scripts that call it.
    r.ModuleFunction("LoaderDelgate", &DelegateFactory::Construct<void(bool, LoaderBase&)>);
    r.EndModule();
    r.BeginModule("System");
    // A function name cannot hold the angle brackets and commas of the listed names, so they are
    // flattened with underscores: System.Action<float,float> becomes Action_float_float, and
    // Engine.AudioClip becomes Engine_AudioClip.
    r.ModuleFunction("Action", &DelegateFactory::Construct<void()>);
    r.ModuleFunction("Action_Engine_AudioClip", &DelegateFactory::Construct<void(Engine::AudioClip*)>);
    r.ModuleFunction("Action_QBehaviour", &DelegateFactory::Construct<void(QBehaviour&)>);
    // Builds the string_view form only. The const std::string& form is listed for C++ callers of
    // CreateDelegate and has no constructor function here.
    r.ModuleFunction("Action_string", &DelegateFactory::Construct<void(std::string_view)>);
    r.ModuleFunction("Action_Engine_GameObject", &DelegateFactory::Construct<void(Engine::GameObject*)>);
    r.ModuleFunction("Action_int", &DelegateFactory::Construct<void(int)>);
    r.ModuleFunction("Action_float_float_float", &DelegateFactory::Construct<void(float, float, float)>);
    r.ModuleFunction("Action_bool", &DelegateFactory::Construct<void(bool)>);
    r.ModuleFunction("Action_int_int_float", &DelegateFactory::Construct<void(int, int, float)>);
    r.ModuleFunction("Action_float", &DelegateFactory::Construct<void(float)>);
    r.ModuleFunction("Action_int_int", &DelegateFactory::Construct<void(int, int)>);
    r.ModuleFunction("Action_float_float", &DelegateFactory::Construct<void(float, float)>);
    r.ModuleFunction(
        "Action_RillSDK_ResponseCode_Engine_Texture2D_string",
        &DelegateFactory::Construct<void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view)>);
    r.EndModule();
    r.BeginModule("RillSDK");
    RillSDK_ResponseCodeWrap::Register(r);
    RillSDK_HttpUtilsWrap::Register(r);
    // A Lua C function receives nothing but the state, so each lambda fixes the delegate type that
    // the shared ConstructCallback needs. The lambdas capture nothing, which lets them convert to
    // a plain function pointer.
    r.ModuleFunction("DelegateTextureResponseCallBack", [](lua_State* L) {
        return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateTextureResponseCallBack));
    });
    r.ModuleFunction("DelegateResponseCallBack", [](lua_State* L) {
        return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateResponseCallBack));
    });
    r.EndModule();
    // Closes the outermost level opened with the empty name.
    r.EndModule();
}

} // namespace Quern
