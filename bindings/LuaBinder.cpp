#include "bindings/LuaBinder.h"

#include "bindings/ProjectSettings.h"
#include "camera/BezierControlPointModeWrap.h"
#include "camera/BezierWrap.h"
#include "camera/BrixFramework_BrixCameraManagerWrap.h"
#include "camera/BrixFramework_CameraControllerNodeTypeWrap.h"
#include "camera/BrixFramework_CameraGroupWrap.h"
#include "camera/BrixFramework_RolePreviewControlWrap.h"
#include "camera/BrixFramework_ShakeMonitorWrap.h"
#include "camera/BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap.h"
#include "camera/CamTrackSplineWrap.h"
#include "diagnostics/BrixFramework_ClientDataRecorderWrap.h"
#include "diagnostics/BrixFramework_ClientProfilerWrap.h"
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
#include "engine/core/ComponentType.h"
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
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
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
#include "entity/AnimationFactory.h"
#include "entity/BrixFramework_BattleAuxWrap.h"
#include "entity/BrixFramework_CharacterAuxWrap.h"
#include "entity/BrixFramework_ModelAuxWrap.h"
#include "entity/BrixFramework_ModelPreviewHelperWrap.h"
#include "entity/BrixFramework_RecolorHelperWrap.h"
#include "entity/BrixFramework_ShiftWalkStateAuxWrap.h"
#include "entity/Quern_Entity_AnimationFactoryWrap.h"
#include "entity/Quern_Entity_EntityControllerWrap.h"
#include "entity/Quern_Entity_EntityFactoryWrap.h"
#include "entity/Quern_Entity_ModelFactoryWrap.h"
#include "entity/Quern_Entity_NpcLinkWrap.h"
#include "entity/Quern_Entity_TriggerFactoryWrap.h"
#include "foundation/DelegateFactory.h"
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
#include "kits/ObjectPoolWrap.h"
#include "kits/TemplatePoolWrap.h"
#include "kits/touch/Gesture.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchButtonWrap.h"
#include "kits/touch/TouchControlWrap.h"
#include "kits/touch/TouchKit_Gesture_BaseFingerWrap.h"
#include "kits/touch/TouchKit_Gesture_GestureWrap.h"
#include "render/audio/BrixFramework_AudioFactoryWrap.h"
#include "render/audio/BrixFramework_AudioGroupWrap.h"
#include "render/audio/BrixFramework_AudioHubWrap.h"
#include "render/audio/BrixFramework_AudioTypeWrap.h"
#include "render/effects/BrixFramework_EffectControllerWrap.h"
#include "render/effects/BrixFramework_EffectFactoryWrap.h"
#include "render/effects/BrixFramework_EffectSystem_LazyEffectPlayerWrap.h"
#include "render/effects/EffectController.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/postfx/LuaFacade_ImageEffectManagerWrap.h"
#include "render/shadow/BrixFramework_Shadow_ShadowReceiverMgrWrap.h"
#include "scripthost/BrixFramework_LuaComponentWrap.h"
#include "scripthost/GameSettingHelperWrap.h"
#include "scripthost/HardwareInformationWrap.h"
#include "scripthost/LuaEngine_LuaHelperWrap.h"
#include "scripthost/LuaEngine_UtilWrap.h"
#include "scripthost/QualityProfileIdWrap.h"
#include "scripthost/Quernkit_LuaModuleWrap.h"
#include "sdk/account/RillSDK_HttpUtilsWrap.h"
#include "sdk/account/RillSDK_ResponseCodeWrap.h"
#include "sdk/account/RillSDK_RillSDKAccountWrap.h"
#include "sdk/agents/RillSDK_BugReportAgentWrap.h"
#include "sdk/agents/RillSDK_CustomerServiceAgentWrap.h"
#include "sdk/agents/RillSDK_DataAnalysisAgentWrap.h"
#include "sdk/agents/RillSDK_GameVoiceAgentWrap.h"
#include "sdk/agents/RillSDK_LocalNotificationAgentWrap.h"
#include "sdk/agents/RillSDK_NativeUtilsWrap.h"
#include "sdk/agents/RillSDK_PermissionManagerWrap.h"
#include "sdk/agents/RillSDK_PluginAgentBaseWrap.h"
#include "sdk/agents/RillSDK_PushNotificationAgentWrap.h"
#include "sdk/agents/RillSDK_SocialShareAgentWrap.h"
#include "sdk/agents/RillSDK_WebViewAgentWrap.h"
#include "sdk/channel/Notify_Pylon_CommonWrap.h"
#include "sdk/channel/PylonSDKWrap.h"
#include "touch/BrixFramework_TouchDelegateWrap.h"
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
#include "ui/UIController.h"
#include "ui/UIDragPage.h"
#include "ui/UIMaterialProgressBase.h"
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
#include "world/BrixFramework_AOIWrap.h"
#include "world/BrixFramework_DayNightSystemWrap.h"
#include "world/BrixFramework_SceneConfigWrap.h"
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap.h"
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap.h"
#include "world/BrixFramework_TriggerSystemWrap.h"
#include "world/DayNightChangedEvent.h"
#include "world/DynamicWorld/BrixFramework_DynamicWorld_DynamicLoaderWrap.h"
#include "world/GamePlay_DiceRollerMgrWrap.h"
#include "world/GamePlay_DiceRollerWrap.h"
#include "world/GamePlay_WordPuzzleLogicWrap.h"
#include "world/Quern_Movie_MovieFactoryWrap.h"
#include "world/SceneAnimationMgrWrap.h"
#include "world/Weather/BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap.h"
#include "world/Weather/BrixFramework_Weather_WeatherSystemWrap.h"
#include "world/WordPuzzleLogic.h"

void LuaBinder::Bind(Engine::LuaState& state) {
    // Fields bound by name (LuaRegistrar::Field) read the template-field registration.
    ProjectSettings::RegisterComponentFields();
    RegisterDelegates();
    RegisterControlTypes();
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    TouchButtonWrap::Register(r);
    PylonSDKWrap::Register(r);
    AbilityImageHelperWrap::Register(r);
    TouchControlWrap::Register(r);
    QBehaviourWrap::Register(r);
    Notify_Pylon_CommonWrap::Register(r);
    r.BeginModule("Engine");
    Engine::Engine_ComponentWrap::Register(r);
    Engine::Engine_TransformWrap::Register(r);
    Engine::Engine_BehaviourWrap::Register(r);
    Engine::Engine_AudioSourceWrap::Register(r);
    Engine::Engine_GameObjectWrap::Register(r);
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
    GameSettingHelperWrap::Register(r);
    QualityProfileIdWrap::Register(r);
    HardwareInformationWrap::Register(r);
    Engine::Engine_TextAnchorWrap::Register(r);
    DebugWrap::Register(r);
    r.BeginModule("AI");
    Engine::Engine_AI_NavMeshAgentWrap::Register(r);
    Engine::Engine_AI_NavMeshWrap::Register(r);
    Engine::Engine_AI_NavMeshPathWrap::Register(r);
    r.EndModule();
    r.BeginModule("UI");
    Engine::Engine_UI_GraphicWrap::Register(r);
    Engine::Engine_UI_ImageWrap::Register(r);
    Engine::Engine_UI_RawImageWrap::Register(r);
    FrameAnimationWrap::Register(r);
    Engine::Engine_UI_TextWrap::Register(r);
    Engine::Engine_UI_NavigationWrap::Register(r);
    Engine::Engine_UI_SelectableWrap::Register(r);
    Engine::Engine_UI_ButtonWrap::Register(r);
    Engine::Engine_UI_ToggleWrap::Register(r);
    Engine::Engine_UI_ToggleGroupWrap::Register(r);
    Engine::Engine_UI_SliderWrap::Register(r);
    Engine::Engine_UI_ScrollbarWrap::Register(r);
    Engine::Engine_UI_ScrollRectWrap::Register(r);
    ScrollRectUVImageWrap::Register(r);
    ScrollRectLoopWrap::Register(r);
    ScrollRectLoopVerticalWrap::Register(r);
    ScrollRectLoopHorizontalWrap::Register(r);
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
    r.BeginModule("InputField");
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
    Engine::Engine_Events_UIEventWrap<>::Register(r, "UIEvent");
    Engine::Engine_Events_UIEventWrap<bool>::Register(r, "UIEvent_bool");
    Engine::Engine_Events_UIEventWrap<int>::Register(r, "UIEvent_int");
    Engine::Engine_Events_UIEventWrap<float>::Register(r, "UIEvent_float");
    Engine::Engine_Events_UIEventWrap<std::string>::Register(r, "UIEvent_string");
    Engine::Engine_Events_UIEventWrap<Engine::Vector2>::Register(r, "UIEvent_Engine_Vector2");
    Engine::Engine_Events_UIEventWrap<int, Engine::GameObject*>::Register(r, "UIEvent_int_GameObject");
    // The widget events' parameterless listener is the same delegate type as System.Action.
    r.ModuleFunction("UIAction", &System_Action);
    r.EndModule();
    r.BeginModule("AudioClip");
    r.ModuleFunction("PCMReaderCallback",
                     [](lua_State* L) { return DelegateFactory::Construct<void(std::span<float>)>(L); });
    // The position callback is the same delegate type as System.Action<int>.
    r.ModuleFunction("PCMSetPositionCallback", &System_Action_int);
    r.EndModule();
    r.BeginModule("RectTransform");
    r.ModuleFunction("ReapplyDrivenProperties", [](lua_State* L) {
        return DelegateFactory::Construct<void(Engine::RectTransform*)>(L);
    });
    r.EndModule();
    r.BeginModule("Canvas");
    // The canvas will-render callback is the same delegate type as System.Action.
    r.ModuleFunction("WillRenderCanvases", &System_Action);
    r.EndModule();
    r.EndModule();
    BezierControlPointModeWrap::Register(r);
    BezierWrap::Register(r);
    CamTrackSplineWrap::Register(r);
    ObjectPoolWrap::Register(r);
    TemplatePoolWrap::Register(r);
    r.BeginModule("BrixFramework");
    BrixFramework_LuaComponentWrap::Register(r);
    BrixFramework_WebResourcesHelperWrap::Register(r);
    BrixFramework_WebLoaderStateWrap::Register(r);
    BrixFramework_WebLoaderWrap::Register(r);
    BrixFramework_AudioFactoryWrap::Register(r);
    BrixFramework_AudioGroupWrap::Register(r);
    BrixFramework_AudioHubWrap::Register(r);
    BrixFramework_AudioTypeWrap::Register(r);
    BrixFramework_ModelAuxWrap::Register(r);
    BrixFramework_BattleAuxWrap::Register(r);
    BrixFramework_CharacterAuxWrap::Register(r);
    BrixFramework_ShiftWalkStateAuxWrap::Register(r);
    BrixFramework_RecolorHelperWrap::Register(r);
    BrixFramework_ModelPreviewHelperWrap::Register(r);
    BrixFramework_EffectFactoryWrap::Register(r);
    BrixFramework_EffectControllerWrap::Register(r);
    BrixFramework_BrixCameraManagerWrap::Register(r);
    BrixFramework_CameraGroupWrap::Register(r);
    BrixFramework_CameraControllerNodeTypeWrap::Register(r);
    BrixFramework_TouchDelegateWrap::Register(r);
    BrixFramework_ShakeMonitorWrap::Register(r);
    BrixFramework_RolePreviewControlWrap::Register(r);
    BrixFramework_BulletScreenWrap::Register(r);
    BrixFramework_DayNightSystemWrap::Register(r);
    BrixFramework_AOIWrap::Register(r);
    BrixFramework_TriggerSystemWrap::Register(r);
    BrixFramework_SceneConfigWrap::Register(r);
    BrixFramework_RookieUIHelperWrap::Register(r);
    BrixFramework_SceneCaptureBgWrap::Register(r);
    BrixFramework_ClientDataRecorderWrap::Register(r);
    BrixFramework_ClientProfilerWrap::Register(r);
    BrixFramework_IntegerToStringWrap::Register(r);
    BrixFramework_TweenInfWrap::Register(r);
    BrixFramework_WatcherSystemWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap::Register(r);
    r.ModuleFunction("DayNightChangedEvent",
                     [](lua_State* L) { return DelegateFactory::Construct<void(int)>(L); });
    r.BeginModule("EffectSystem");
    BrixFramework_EffectSystem_LazyEffectPlayerWrap::Register(r);
    r.EndModule();
    r.BeginModule("Shadow");
    BrixFramework_Shadow_ShadowReceiverMgrWrap::Register(r);
    r.EndModule();
    r.BeginModule("DynamicWorld");
    BrixFramework_DynamicWorld_DynamicLoaderWrap::Register(r);
    r.EndModule();
    r.BeginModule("Weather");
    BrixFramework_Weather_WeatherSystemWrap::Register(r);
    r.EndModule();
    r.EndModule();
    r.BeginModule("LuaFacade");
    LuaFacade_ImageEffectManagerWrap::Register(r);
    r.EndModule();
    r.BeginModule("TouchKit");
    r.BeginModule("Gesture");
    TouchKit_Gesture_BaseFingerWrap::Register(r);
    TouchKit_Gesture_GestureWrap::Register(r);
    r.BeginModule("Gesture");
    r.ModuleFunction("TouchUpHandler", [](lua_State* L) {
        return DelegateFactory::Construct<void(const std::shared_ptr<TouchKit::Gesture::Gesture>&)>(L);
    });
    r.EndModule();
    r.EndModule();
    r.EndModule();
    r.BeginModule("Quern");
    Quern_QControllerWrap::Register(r);
    Quern_LoaderFactoryWrap::Register(r);
    Quern_LoaderBaseWrap::Register(r);
    Quern_LoaderObjectWrap::Register(r);
    Quern_LoaderModeWrap::Register(r);
    Quern_LoaderSceneWrap::Register(r);
    r.ModuleFunction("LoaderDelgate", &Quern_LoaderDelgate);
    r.BeginModule("Entity");
    Quern_Entity_EntityControllerWrap::Register(r);
    Quern_Entity_ModelFactoryWrap::Register(r);
    Quern_Entity_EntityFactoryWrap::Register(r);
    Quern_Entity_TriggerFactoryWrap::Register(r);
    Quern_Entity_NpcLinkWrap::Register(r);
    Quern_Entity_AnimationFactoryWrap::Register(r);
    r.EndModule();
    r.BeginModule("UI");
    Quern_UI_UIModuleWrap::Register(r);
    Quern_UI_UIControllerWrap::Register(r);
    Quern_UI_EmojiTextWrap::Register(r);
    Quern_UI_UIAniWrap::Register(r);
    Quern_UI_UIDragPageWrap::Register(r);
    Quern_UI_UIMaterialProgressBaseWrap::Register(r);
    Quern_UI_BatchCanvasWrap::Register(r);
    Quern_UI_NumberKeyboardWrap::Register(r);
    Quern_UI_MsgMovePoolWrap::Register(r);
    Quern_UI_MiniMapHelperWrap::Register(r);
    Quern_UI_FlyIconPoolWrap::Register(r);
    Quern_UI_FlyIconWidgetWrap::Register(r);
    Quern_UI_UICompassRotatorManagerWrap::Register(r);
    Quern_UI_ClickUIWrap::Register(r);
    Quern_UI_TextNumberJumperWrap::Register(r);
    r.EndModule();
    r.BeginModule("Movie");
    Quern_Movie_MovieFactoryWrap::Register(r);
    r.EndModule();
    r.EndModule();
    r.BeginModule("LuaEngine");
    LuaEngine_UtilWrap::Register(r);
    LuaEngine_LuaHelperWrap::Register(r);
    r.EndModule();
    r.BeginModule("Quernkit");
    Quernkit_LuaModuleWrap::Register(r);
    r.EndModule();
    r.BeginModule("System");
    SceneAnimationMgrWrap::Register(r);
    r.ModuleFunction("Action", &System_Action);
    r.ModuleFunction("Action_Engine_AudioClip",
                     [](lua_State* L) { return DelegateFactory::Construct<void(Engine::AudioClip*)>(L); });
    r.ModuleFunction("Action_QBehaviour", &System_Action_QBehaviour);
    r.ModuleFunction("Action_string", &System_Action_string);
    r.ModuleFunction("Action_Quern_UI_UIController", [](lua_State* L) {
        return DelegateFactory::Construct<void(Quern::UI::UIController*)>(L);
    });
    r.ModuleFunction("Action_Engine_GameObject", &System_Action_Engine_GameObject);
    r.ModuleFunction("Action_int", &System_Action_int);
    r.ModuleFunction("Action_float_float_float", &System_Action_float_float_float);
    r.ModuleFunction("Action_bool", &System_Action_bool);
    r.ModuleFunction("Action_int_int_float", &System_Action_int_int_float);
    r.ModuleFunction("Action_BrixFramework_EffectController", [](lua_State* L) {
        return DelegateFactory::Construct<void(BrixFramework::EffectController*)>(L);
    });
    r.ModuleFunction("Action_float", &System_Action_float);
    r.ModuleFunction("Action_int_int", &System_Action_int_int);
    r.ModuleFunction("Action_float_float", &System_Action_float_float);
    r.ModuleFunction("Action_RillSDK_ResponseCode_Engine_Texture2D_string", [](lua_State* L) {
        using Sig = void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view);
        return DelegateFactory::Construct<Sig>(L);
    });
    r.EndModule();
    r.BeginModule("RillSDK");
    RillSDK_ResponseCodeWrap::Register(r);
    RillSDK_HttpUtilsWrap::Register(r);
    RillSDK_NativeUtilsWrap::Register(r);
    RillSDK_PermissionManagerWrap::Register(r);
    RillSDK_PluginAgentBaseWrap::Register(r);
    RillSDK_CustomerServiceAgentWrap::Register(r);
    RillSDK_DataAnalysisAgentWrap::Register(r);
    RillSDK_BugReportAgentWrap::Register(r);
    RillSDK_LocalNotificationAgentWrap::Register(r);
    RillSDK_PushNotificationAgentWrap::Register(r);
    RillSDK_WebViewAgentWrap::Register(r);
    RillSDK_GameVoiceAgentWrap::Register(r);
    RillSDK_SocialShareAgentWrap::Register(r);
    RillSDK_RillSDKAccountWrap::Register(r);
    r.ModuleFunction("DelegateTextureResponseCallBack", &RillSDK_DelegateTextureResponseCallBack);
    r.ModuleFunction("DelegateResponseCallBack", &RillSDK_DelegateResponseCallBack);
    r.EndModule();
    r.BeginModule("GamePlay");
    GamePlay_WordPuzzleLogicWrap::Register(r);
    GamePlay_DiceRollerWrap::Register(r);
    GamePlay_DiceRollerMgrWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

void LuaBinder::RegisterDelegates() {
    DelegateFactory::Clear();
    // The registered delegate types whose parameter types exist in this build, in registration order.
    DelegateFactory::Add<void()>("System.Action");
    DelegateFactory::Add<void(const std::shared_ptr<TouchKit::Gesture::Gesture>&)>(
        "TouchKit.Gesture.Gesture.TouchUpHandler");
    DelegateFactory::Add<void(std::span<float>)>("Engine.AudioClip.PCMReaderCallback");
    // The clip's position callback and the day/night change are the same delegate type as System.Action<int>.
    DelegateFactory::Add<void(Engine::AudioClip*)>("System.Action<Engine.AudioClip>");
    DelegateFactory::Add<void(Engine::RectTransform*)>("Engine.RectTransform.ReapplyDrivenProperties");
    // The canvas will-render callback is the parameterless type, registered first.
    DelegateFactory::Add<char(const std::string&, int, char)>("Engine.UI.InputField.OnValidateInput");
    DelegateFactory::Add<void(QBehaviour&)>("System.Action<QBehaviour>");
    DelegateFactory::Add<void(bool, Quern::LoaderBase&)>("Quern.LoaderDelgate");
    DelegateFactory::Add<void(std::string_view)>("System.Action<string>");
    // The same script type for handlers of events that pass their text by reference.
    DelegateFactory::Add<void(const std::string&)>("System.Action<string>");
    DelegateFactory::Add<void(const std::string&, const std::string&)>("Quern.UI.EmojiText.HrefClickEvent");
    DelegateFactory::Add<void(Quern::UI::UIController*)>("System.Action<Quern.UI.UIController>");
    DelegateFactory::Add<void(Engine::GameObject*)>("System.Action<Engine.GameObject>");
    DelegateFactory::Add<void(int)>("System.Action<int>");
    DelegateFactory::Add<void(float, float, float)>("System.Action<float,float,float>");
    DelegateFactory::Add<void(Engine::AnimationClip*)>("Quern.Entity.AnimationFactory.loadAnimDelgate");
    DelegateFactory::Add<void(bool)>("System.Action<bool>");
    DelegateFactory::Add<void(int, int, float)>("System.Action<int,int,float>");
    DelegateFactory::Add<void(BrixFramework::EffectController*)>(
        "System.Action<BrixFramework.EffectController>");
    DelegateFactory::Add<void(float)>("System.Action<float>");
    DelegateFactory::Add<void(int, int)>("System.Action<int,int>");
    DelegateFactory::Add<void(float, float)>("System.Action<float,float>");
    DelegateFactory::Add<void(float, int)>("System.Action<float,int>");
    DelegateFactory::Add<void(bool, int, int, int)>("System.Action<bool,int,int,int>");
    DelegateFactory::Add<void(RillSDK::ResponseCode, Engine::Texture2D*, const std::optional<std::string>&)>(
        "RillSDK.DelegateTextureResponseCallBack");
    DelegateFactory::Add<void(RillSDK::ResponseCode, const std::optional<std::string>&)>(
        "RillSDK.DelegateResponseCallBack");
    DelegateFactory::Add<void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view)>(
        "System.Action<RillSDK.ResponseCode,Engine.Texture2D,string>");
    DelegateFactory::Accept();
}

void LuaBinder::RegisterControlTypes() {
    using namespace Quern;
    using Engine::ComponentType;
    auto& table = UITypeDef::ControlType();
    table = {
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
        {19, &ComponentType::Of<UI::MsgMovePool>()},
        {20, &ComponentType::Of<UI::TextNumberJumper>()},
        {21, &ComponentType::Of<UI::ClickUI>()},
        {22, &ComponentType::Of<GamePlay::WordPuzzleLogic>()},
        {23, &ComponentType::GameObjectType()},
        {24, &ComponentType::Of<TouchButton>()},
        {25, &ComponentType::Of<BrixFramework::EffectSystem::LazyEffectPlayer>()},
        {26, &ComponentType::Of<UI::UIMaterialProgressBase>()},
        {27, &ComponentType::Of<UI::NumberKeyboard>()},
        {28, &ComponentType::Of<AbilityImageHelper>()},
        {29, &ComponentType::Of<UI::UIDragPage>()},
        {30, &ComponentType::Of<BrixFramework::BulletScreen>()},
    };
}

int LuaBinder::System_Action(lua_State* L) {
    return DelegateFactory::Construct<void()>(L);
}
int LuaBinder::System_Action_QBehaviour(lua_State* L) {
    return DelegateFactory::Construct<void(QBehaviour&)>(L);
}
int LuaBinder::Quern_LoaderDelgate(lua_State* L) {
    return DelegateFactory::Construct<void(bool, Quern::LoaderBase&)>(L);
}
int LuaBinder::System_Action_string(lua_State* L) {
    return DelegateFactory::Construct<void(std::string_view)>(L);
}
int LuaBinder::System_Action_Engine_GameObject(lua_State* L) {
    return DelegateFactory::Construct<void(Engine::GameObject*)>(L);
}
int LuaBinder::System_Action_int(lua_State* L) {
    return DelegateFactory::Construct<void(int)>(L);
}
int LuaBinder::System_Action_float_float_float(lua_State* L) {
    return DelegateFactory::Construct<void(float, float, float)>(L);
}
int LuaBinder::System_Action_bool(lua_State* L) {
    return DelegateFactory::Construct<void(bool)>(L);
}
int LuaBinder::System_Action_int_int_float(lua_State* L) {
    return DelegateFactory::Construct<void(int, int, float)>(L);
}
int LuaBinder::System_Action_float(lua_State* L) {
    return DelegateFactory::Construct<void(float)>(L);
}
int LuaBinder::System_Action_int_int(lua_State* L) {
    return DelegateFactory::Construct<void(int, int)>(L);
}
int LuaBinder::System_Action_float_float(lua_State* L) {
    return DelegateFactory::Construct<void(float, float)>(L);
}
int LuaBinder::RillSDK_DelegateTextureResponseCallBack(lua_State* L) {
    return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateTextureResponseCallBack));
}
int LuaBinder::RillSDK_DelegateResponseCallBack(lua_State* L) {
    return RillSDK_HttpUtilsWrap::ConstructCallback(L, typeid(RillSDK::DelegateResponseCallBack));
}
