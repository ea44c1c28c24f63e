#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector4.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "ui/BehaviorFunc.h"
#include "ui/QController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AnimationClip;
class Button;
class Component;
class Dropdown;
class Graphic;
class Image;
class InputField;
class LayoutElement;
class RawImage;
class ScrollRect;
class Scrollbar;
class Slider;
class Sprite;
class Toggle;
class Transform;
} // namespace Engine

namespace Kits {
class Tweener;
}

namespace Quern {
class LoaderBase;
}

class ScrollRectLoop;
class TouchButton;

namespace Quern::UI {

class EmojiText;
class UIAni;
class UIConfigSet;

// Controller of one UI instance: drives its script table through the life cycle, plays the open and
// close clips and sounds, and binds controls to script functions.
class UIController : public Quern::QController, public Engine::NamedHandlers {
public:
    static constexpr const char* DEFAULT_OPEN_PATH = "Audios/SFX/UI/ui_open.ogg";
    static constexpr const char* DEFAULT_CLOSE_PATH = "Audios/SFX/UI/ui_close.ogg";
    static constexpr const char* DEFAULT_CLICK_PATH = "Audios/SFX/UI/ui_work.ogg";

    UIController();
    std::string_view TypeName() const override { return "UIController"; }

    // Binds table and id (calling "OnCtorEnd"), sets the canvas sorting order, prepares the open/close
    // clips and sounds, calls "OnInitEnd". Without a table (none passed, none bound before) only the
    // binding step runs.
    void OnInit(const Engine::LuaTable& luaObj, int id, int sortOrder);
    // Activates the object, plays the open clip (or reports "OnOpenEnd"), the open sound, "OnOpenStart".
    void OnOpen();
    // Plays the close sound and the close clip; without a clip hides the object and reports "OnCloseEnd".
    virtual void OnClose();
    // Releases the bindings' functions, the image loaders and the table.
    void clear();

    void PlayOpenAni();
    void PlayCloseAni();
    void openAniEndCallback();
    void closeAniEndCallback();
    // Calls the table function `evName`.
    void OnAnimEvent(std::string_view evName);
    void BeforeOpen(const std::function<void()>& doOpen);
    void DestroySelf();
    // True when the table had a function of that name and it was called.
    bool CallLuaFunc(std::string_view funcName);

    // The sorting order of the canvas on this object; -1 (and writes ignored) without one.
    int SortOrder();
    void SetSortOrder(int value);
    float CanvasWidth = 0;
    float CanvasHeight = 0;

    // Objects in the subtree (root included, inactive ones too); the controller's own by default.
    int getGameObjCount(Engine::Transform* root = nullptr);
    // Objects in the subtree whose image is a raycast target.
    int getRaycastCount(Engine::Transform* root = nullptr);

    // Control bindings: the function gets the table, the control and the event's values.
    void AddTextOnClick(EmojiText* txt, Engine::LuaFunction luaFunc);
    void ClearTextOnClick(EmojiText* txt);
    // `clickCD` seconds of cooldown, shared by the control's cooldown bindings.
    void AddButtonOnClick(Engine::Button* btn, Engine::LuaFunction luaFunc, float clickCD);
    void ClearButtonOnClick(Engine::Button* btn);
    // The click sound of the button's settings, or the default one.
    void SetButtonProp(Engine::Button* btn);
    void AddToggleOnValueChanged(Engine::Toggle* toggle, Engine::LuaFunction luaFunc);
    void ClearToggleOnValueChanged(Engine::Toggle* toggle);
    void AddInputFieldOnValueChanged(Engine::InputField* inputField, Engine::LuaFunction luaFunc);
    void ClearInputFieldOnValueChanged(Engine::InputField* inputField);
    void AddInputFieldOnEndEdit(Engine::InputField* inputField, Engine::LuaFunction luaFunc);
    void ClearInputFieldOnEndEdit(Engine::InputField* inputField);
    void AddSliderOnValueChanged(Engine::Slider* slider, Engine::LuaFunction luaFunc);
    void ClearSliderOnValueChanged(Engine::Slider* slider);
    void AddScrollbarOnValueChanged(Engine::Scrollbar* scrollbar, Engine::LuaFunction luaFunc);
    void ClearScrollbarOnValueChanged(Engine::Scrollbar* scrollbar);
    // Also empties the options: they are filled after binding.
    void AddDropdownOnValueChanged(Engine::Dropdown* dropdown, Engine::LuaFunction luaFunc);
    void ClearDropdownOnValueChanged(Engine::Dropdown* dropdown);
    // One option per item of the sequence, from its field "text".
    void SetDropdownItems(Engine::Dropdown* dropdown, const std::vector<std::string>& texts);
    void AddScrollRectOnValueChanged(Engine::ScrollRect* scrollRect, Engine::LuaFunction luaFunc);
    void ClearScrollRectOnValueChanged(Engine::ScrollRect* scrollRect);
    // The function gets the table, the list, the cell's table (nil without a controller) and the index.
    void AddScrollRectOnCellChanged(ScrollRectLoop* scrollRectLoop, Engine::LuaFunction luaFunc);
    void ClearScrollRectLoopOnCellChanged(ScrollRectLoop* scrollRectLoop);
    // The function gets the table, the list and the scroll position times 100, truncated.
    void AddScrollRectLoopVOnValueChanged(ScrollRectLoop* scrollRect, Engine::LuaFunction luaFunc);
    void ClearScrollRectLoopVOnValueChanged(ScrollRectLoop* scrollRect);
    // Needs a ButtonMate on the button's object.
    void AddButtonOnHoldClick(Engine::Button* btn, Engine::LuaFunction luaFunc);
    void ClearButtonOnHoldClick(Engine::Button* btn);
    // On-screen touch button: pressed (with the cooldown of AddButtonOnClick) and released.
    void AddButtonOnDown(TouchButton* btn, Engine::LuaFunction luaFunc, float clickCD);
    void ClearButtonOnDown(TouchButton* btn);
    void AddButtonOnUp(TouchButton* btn, Engine::LuaFunction luaFunc);
    void ClearButtonOnUp(TouchButton* btn);
    void AddAniOnFinish(UIAni* ani, Engine::LuaFunction luaFunc);
    void ClearAniOnFinish(UIAni* ani);
    void AddAniOnInterrupt(UIAni* ani, Engine::LuaFunction luaFunc);
    void ClearAniOnInterrupt(UIAni* ani);

    // Pointer handlers on the child at `uri`, added when missing; their functions get no table.
    void SetControlClickEnabled(std::string_view uri, Engine::LuaFunction luaFunc);
    void SetControlClickDisabled(std::string_view uri);
    void SetControlDragEnabled(std::string_view uri, Engine::LuaFunction luaFunc);
    void SetControlDragDisabled(std::string_view uri);
    void SetControlPressEnabled(std::string_view uri, Engine::LuaFunction luaFunc);
    void SetControlPressDisabled(std::string_view uri);
    // The function is held by the handler only, not recorded.
    void SetControlDragPinchEnabled(std::string_view uri, Engine::LuaFunction luaFunc);
    void SetControlDragPinchDisabled(std::string_view uri);

    // Drag and drop flags on the child at `uri`, or on this object when it is empty.
    void SetDragFlag(int dragFlag, std::string_view uri);
    void DelDragFlag(int dragFlag, std::string_view uri);
    void SetDropFlag(int dragFlag, std::string_view uri, Engine::LuaFunction luaFunc);
    void DelDropFlag(int dragFlag, std::string_view uri);

    // Plays the window's state `aniName`; `callback` runs when its clip reports the end.
    void startAni(const std::string& aniName, Engine::LuaFunction callback, bool sampleAtStart = false);
    void finishAniEndCallback(const std::string& aniName);

    // Keeps `loader` as the holder of the graphic's current picture, releasing the one it replaces.
    void KeepImageLoader(Engine::Graphic& graphic, std::shared_ptr<LoaderBase> loader);

    // Pictures: atlas sprites and textures held by one loader per image until replaced or cleared, and
    // pictures downloaded by address, shown only on an image still active when they arrive.
    void SetImageSprite(Engine::Image* img, std::string_view atlasPath, std::string_view spriteName,
                        bool isAsync);
    void SetRawImageTexture(Engine::RawImage* img, std::string_view path, bool isAsync);
    void CopyImageSprite(Engine::Image* imgDst, Engine::Image* imgSrc);
    void SetImageSpriteFromServer(Engine::Image* img, std::string url);
    void SetRawImageFromServer(Engine::RawImage* img, std::string url);
    void SetRawImageUVRect(Engine::RawImage* img, float x, float y, float w, float h);
    // Writes "_UVScaleOffset" of the material the raw image draws with, shared or not.
    void SetRawImageUVScaleOffset(Engine::RawImage* img, float x, float y, float z, float w);
    Engine::Rect CachedRect{};
    Engine::Vector4 CachedUVScaleOffset{1, 1, 0, 0};

    // Animated values, stepped on the resource module so that they run on while the window is hidden.
    // The fill moves on unscaled time; `callback` runs once at the end unless the fill is reset first.
    void SetImageRadialRate(Engine::Image* img, float startRate, float endRate, float costTime,
                            Engine::LuaFunction callback);
    void ResetImageRadialRate(Engine::Image* img);
    // Loading bar: 0.1 per frame up to the latest target, ending once the value reaches 1.
    void SetSliderValue(Engine::Slider* slider, float targetValue);
    // Linear move to the target over `costTime` seconds of game time.
    void SetSliderValue(Engine::Slider* slider, float targetValue, float costTime);
    void SetRateEffectValue(std::string_view uri, float targetValue, float passTime,
                            std::string_view rateName);
    void SetRateEffectValueWithoutUri(float targetValue, float passTime, std::string_view rateName);

    // Placement and layout of this object.
    void SetRenderMode(int renderMode);
    // -1 without a canvas.
    int GetRenderMode();
    // A negative side is left as it is.
    void SetLayoutSize(int width, int height);
    void SetRoot();
    void SetMovieRoot();
    void SetToAuxCam(bool inAuxCam);
    // True only for a canvas whose root canvas renders with the main UI camera.
    bool IsInAuxCam();
    void SetPosition(float x, float y, float z);
    void SetAbsPosition(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void SetScale(float s);
    // 1 hides by scale 0 and disables the lazy effects under it; any other value shows.
    void ScaleHideUI(Engine::Transform* childTrans, int isHide);
    Engine::Transform* FindChild(std::string_view name);
    // Slides `srcWidget` horizontally to the point `alignment` (0 left, 1 right) of `dstWidget` at half
    // height; a positive `duration` tweens, killing the previous tween of `tag` where it stands.
    void SetWidgetPosByXAlign(const std::string& tag, Engine::Component* srcWidget,
                              Engine::Component* dstWidget, float alignment, float duration);

    bool isAlive = true;

    const Engine::LuaTable& LuaObj() const { return luaTable; }
    using QController::CallTableFunction;

protected:
    void OnEnable() override;

private:
    // Accepts a click of the control `id` when its cooldown has passed; same-time clicks all pass.
    bool CheckClickCD(int id);
    // Records the binding and gives the shared function for its listener.
    std::shared_ptr<BehaviorFunc::Function> Record(Engine::Component& control, Engine::LuaFunction luaFunc);
    // The listener's call: the table, then `args`; releases the function when the controller was cleared
    // meanwhile.
    template <class... A> void Dispatch(const std::shared_ptr<BehaviorFunc::Function>& bound, A&&... args);
    // Adds to `event` a listener calling `bound` with the control and the event's values.
    template <class Control, class Event>
    void Listen(Control& control, Event& event, Engine::LuaFunction luaFunc);
    // A recorded binding of a control's event without a cooldown; nothing for a missing control or a dead
    // function.
    template <class Control, class Owner, class Event>
    void Bind(Control* control, Event Owner::*event, Engine::LuaFunction luaFunc);
    // Removes every run-time listener of a control's event; nothing for a missing control.
    template <class Control, class Owner, class Event>
    static void Unbind(Control* control, Event Owner::*event);
    static void RemoveListeners(Engine::Component& control);
    Engine::GameObject* FindByUri(std::string_view uri);
    // Gets or adds the handler on the child at `uri` and enables it; null when nothing is there.
    template <class Handler> Handler* EnableHandler(std::string_view uri);
    template <class Handler> void DisableHandler(std::string_view uri);
    void AddAnimCallbackToClip(Engine::AnimationClip* clip, const char* callbackName);
    void PlayUISound(const std::string& path, int priority);
    void ForgetImageLoader(Engine::Graphic& graphic);
    static Engine::Routine RadialFill(Engine::Ref<UIController> self, Engine::Ref<Engine::Image> img,
                                      float startRate, float costTime, float rate,
                                      Engine::LuaFunction callback);
    static Engine::Routine SteppedSlider(Engine::Ref<UIController> self, Engine::Ref<Engine::Slider> slider);
    static Engine::Routine TimedSlider(Engine::Ref<UIController> self, Engine::Ref<Engine::Slider> slider,
                                       float start, float targetValue, float costTime, float rate);

    Engine::Ref<Engine::Animation> _ani;
    std::string _aniNameOpen;
    std::string _aniNameClose;
    std::map<std::string, Engine::LuaFunction> _otherAniCallbackMap;
    std::vector<BehaviorFunc> _behaviors;
    std::map<int, float> _btnClickCD;
    std::map<int, float> _btnClickTime;
    std::map<int, std::pair<Engine::Ref<Engine::Graphic>, std::shared_ptr<LoaderBase>>> _imgLoaderDict;
    // Sprites made from downloaded pictures; kept with the controller, since copies may show them too.
    std::vector<std::shared_ptr<Engine::Sprite>> _serverSprites;
    std::map<int, Engine::RoutineHandle> ienMap;
    std::map<int, float> runMap;
    std::map<int, Engine::RoutineHandle> sliderRunMap;
    Engine::Ref<Engine::LayoutElement> layoutEmt;
    std::map<std::string, std::shared_ptr<Kits::Tweener>> widgetTweeners;
    Engine::Ref<UIConfigSet> _uiConfig;
    std::string _openSoundPath;
    std::string _closeSoundPath;
    bool enabledOnce = false;
};

} // namespace Quern::UI
