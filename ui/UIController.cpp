/*
 * Runs one window or control on behalf of its Lua table. OnInit attaches the table and picks the
 * animations and sounds, after which OnOpen and OnClose play them and report each stage to Lua.
 * Widget events reach Lua through Record, which stores the function in _behaviors, and Dispatch,
 * which calls it with the table as first argument. Listeners and routines hold checked references,
 * since the controller or widget may be gone when they run. Image loaders, fills and slider moves
 * are tracked by instance ID, and clear() drops the bindings and loaders and marks the controller
 * dead.
 */
#include "ui/UIController.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/LayoutElement.h"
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
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/web/HttpUtils.h"
#include "kits/Tween.h"
#include "kits/touch/TouchButton.h"
#include "render/audio/AudioHub.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/RateEffectPlayer.h"
#include "ui/ButtonMate.h"
#include "ui/ClickHandler.h"
#include "ui/DragHandler.h"
#include "ui/DragPinchHandler.h"
#include "ui/EmojiText.h"
#include "ui/MyDrag.h"
#include "ui/MyDrop.h"
#include "ui/PressHandler.h"
#include "ui/ScrollRectLoop.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "ui/UIAni.h"
#include "ui/UIConfigSet.h"
#include "ui/UIModule.h"

#include <typeinfo>

namespace Quern::UI {

namespace {

// Travels as the string parameter of the clip event and is then called as a function of the Lua
// table.
constexpr const char* kOpenEndEvent = "onUIOpenEnd";
constexpr const char* kAnimEventMethod = "OnAnimEvent";
// Open and close sounds cut off click sounds, which are dropped while those play.
constexpr int kWindowSoundPriority = 2;
constexpr int kClickSoundPriority = 1;

// Calls a pointer handler's bound function; clean-up leaves it alone while it runs.
template <class... A> void CallBound(BehaviorFunc::Function& bound, A&&... args) {
    // Pointer handlers come through here instead of Dispatch, so their Lua functions get the
    // event's values without the window's table in front.
    if (!bound.func.IsAlive()) {
        return;
    }
    // The count falls when the scope ends, even if the call throws. clear() releases only
    // functions whose count is 0, so a handler that closes its own window does not lose the
    // function it is running in.
    struct Calling {
        BehaviorFunc::Function& b;
        ~Calling() { --b.calling; }
    } calling{bound};
    ++bound.calling;
    bound.func.Call(std::forward<A>(args)...);
}

// Visits the given transform first and then each child's subtree in order, so a transform without
// children is still visited once. The recursion is as deep as the hierarchy.
template <class F> void ForSubtree(Engine::Transform& t, F&& visit) {
    visit(t);
    for (int i = 0; i < t.ChildCount(); ++i) {
        ForSubtree(t.GetChild(i), visit);
    }
}

} // namespace

// Ties the function names used in clip events to members. OnAnimEvent hands the event's string on
// as a Lua function name, while finishAniEndCallback reads it as the name of the animation that
// ended.
UIController::UIController() {
    SetHandler(kAnimEventMethod, [this](const Engine::AnimationEvent& e) { OnAnimEvent(e.stringParameter); });
    SetHandler("openAniEndCallback", [this](const Engine::AnimationEvent&) { openAniEndCallback(); });
    SetHandler("closeAniEndCallback", [this](const Engine::AnimationEvent&) { closeAniEndCallback(); });
    SetHandler("finishAniEndCallback",
               [this](const Engine::AnimationEvent& e) { finishAniEndCallback(e.stringParameter); });
}

// Only the first enabling: once cleared, the controller stays dead.
void UIController::OnEnable() {
    if (!enabledOnce) {
        enabledOnce = true;
        isAlive = true;
    }
}

// The Lua table is attached first, because the rest reports to it: if no live table results, setup
// stops and OnInitEnd is not called. OnInitEnd comes last, so Lua finds the animations, sounds and
// canvas size already set.
void UIController::OnInit(const Engine::LuaTable& luaObj, int id, int sortOrder) {
    OnInitLua(luaObj, id);
    if (!luaTable.IsAlive()) {
        return;
    }
    SetSortOrder(sortOrder);

    Engine::GameObject& go = GetGameObject();
    _ani = go.GetComponent<Engine::Animation>();
    if (Engine::Animation* ani = _ani.Get()) {
        for (const auto& state : ani->States()) {
            // Names are matched by substring and case. The two tests are independent, so a state
            // called "FadeInOut" becomes both the open and the close animation, and when several
            // states match, the last one wins.
            if (state->name.find("In") != std::string::npos) {
                _aniNameOpen = state->name;
                AddAnimCallbackToClip(state->clip.Get(), kOpenEndEvent);
            }
            if (state->name.find("Out") != std::string::npos) {
                _aniNameClose = state->name;
            }
        }
        ani->animatePhysics = false;
    }

    // A config decides the sounds even where its paths are empty, which makes the window silent.
    // The default sounds go only to an object that has a Canvas but no config, and with neither
    // the paths stay as they were.
    if (UIConfigSet* config = go.GetComponent<UIConfigSet>()) {
        _uiConfig = config;
        _openSoundPath = config->OpenSoundPath;
        _closeSoundPath = config->CloseSoundPath;
    } else if (go.GetComponent<Engine::Canvas>() != nullptr) {
        _openSoundPath = DEFAULT_OPEN_PATH;
        _closeSoundPath = DEFAULT_CLOSE_PATH;
    }

    // This is the scaler's reference resolution, not the size of the screen.
    if (auto* scaler = go.GetComponent<Engine::CanvasScaler>()) {
        CanvasWidth = scaler->referenceResolution.x;
        CanvasHeight = scaler->referenceResolution.y;
    }
    CallTableFunction("OnInitEnd");
}

void UIController::AddAnimCallbackToClip(Engine::AnimationClip* clip, const char* callbackName) {
    if (clip == nullptr) {
        return;
    }
    // The clip keeps its events, so initialising again with the same clip would add a second
    // identical one and call Lua twice at the end.
    for (const Engine::AnimationEvent& e : clip->Events()) {
        if (e.functionName == kAnimEventMethod && e.stringParameter == callbackName) {
            return;
        }
    }
    Engine::AnimationEvent event;
    event.functionName = kAnimEventMethod;
    event.stringParameter = callbackName;
    // At the clip's full length, so the event marks the end of playback.
    event.time = clip->length;
    clip->AddEvent(std::move(event));
}

// The object is activated before its animation starts. With no open animation, PlayOpenAni reports
// OnOpenEnd at once, so Lua then receives OnOpenEnd before OnOpenStart.
void UIController::OnOpen() {
    Engine::GameObject& go = GetGameObject();
    if (!go.ActiveSelf()) {
        go.SetActive(true);
    }
    PlayOpenAni();
    PlayUISound(_openSoundPath, kWindowSoundPriority);
    CallTableFunction("OnOpenStart");
}

void UIController::OnClose() {
    // The sound comes first because PlayCloseAni may deactivate the object and run Lua's
    // OnCloseEnd before it returns.
    PlayUISound(_closeSoundPath, kWindowSoundPriority);
    PlayCloseAni();
}

// With a clip, the end is reported by the event that OnInit added, which calls onUIOpenEnd in Lua.
// Without one, openAniEndCallback runs at once and calls OnOpenEnd.
void UIController::PlayOpenAni() {
    Engine::Animation* ani = _ani.Get();
    if (ani != nullptr && !_aniNameOpen.empty()) {
        ani->Play(_aniNameOpen);
        // Applies the pose of the clip just started now, instead of leaving the old pose until the
        // next animation update.
        ani->Sample();
    } else {
        openAniEndCallback();
    }
}

// With a clip, this only starts playback. The object stays active until closeAniEndCallback runs,
// which the constructor also registers as a clip event handler. Without a clip the window is
// hidden at once.
void UIController::PlayCloseAni() {
    Engine::Animation* ani = _ani.Get();
    if (ani != nullptr && !_aniNameClose.empty()) {
        ani->Play(_aniNameClose);
    } else {
        closeAniEndCallback();
    }
}

void UIController::openAniEndCallback() {
    CallTableFunction("OnOpenEnd");
}

// Hides the object before telling Lua, so OnCloseEnd already sees it inactive. Calling this on an
// inactive object skips the hiding but still calls OnCloseEnd.
void UIController::closeAniEndCallback() {
    Engine::GameObject& go = GetGameObject();
    if (go.ActiveSelf()) {
        go.SetActive(false);
    }
    CallTableFunction("OnCloseEnd");
}

void UIController::OnAnimEvent(std::string_view evName) {
    CallLuaFunc(evName);
}

void UIController::BeforeOpen(const std::function<void()>& doOpen) {
    // Calling an empty std::function would throw, so a missing step is skipped.
    if (doOpen) {
        doOpen();
    }
}

void UIController::DestroySelf() {
    UIModule::DestroyUI(ID());
}

bool UIController::CallLuaFunc(std::string_view funcName) {
    // A string_view need not end in a null character, so it is copied into a string before c_str()
    // is taken.
    return CallTableFunction(std::string(funcName).c_str());
}

int UIController::SortOrder() {
    auto* canvas = GetGameObject().GetComponent<Engine::Canvas>();
    // Without a Canvas the order reads as -1, and SetSortOrder has no effect.
    return canvas != nullptr ? canvas->SortingOrder() : -1;
}

void UIController::SetSortOrder(int value) {
    if (auto* canvas = GetGameObject().GetComponent<Engine::Canvas>()) {
        canvas->SetSortingOrder(value);
    }
}

void UIController::PlayUISound(const std::string& path, int priority) {
    if (!path.empty()) {
        BrixFramework::AudioHub::PlayUISfxByPath(path, priority, 1.0f);
    }
}

// Counts the root as well as everything below it: a root with two childless children gives 3. Null
// stands for the controller's own transform.
int UIController::getGameObjCount(Engine::Transform* root) {
    int count = 0;
    ForSubtree(root != nullptr ? *root : GetTransform(), [&](Engine::Transform&) { ++count; });
    return count;
}

int UIController::getRaycastCount(Engine::Transform* root) {
    int count = 0;
    ForSubtree(root != nullptr ? *root : GetTransform(), [&](Engine::Transform& t) {
        // Only the Image component is looked at, so an object that receives raycasts through
        // something else adds nothing.
        auto* image = t.GetGameObject().GetComponent<Engine::Image>();
        count += image != nullptr && image->raycastTarget ? 1 : 0;
    });
    return count;
}

// Each graphic has one slot, keyed by instance ID, and storing a new loader releases the one it
// replaces. Passing the loader already in the slot must not release it, since the slot goes on
// using it.
void UIController::KeepImageLoader(Engine::Graphic& graphic, std::shared_ptr<LoaderBase> loader) {
    auto& slot = _imgLoaderDict[graphic.GetInstanceID()];
    if (slot.second && slot.second != loader) {
        LoaderFactory::ReleaseLoader(slot.second, false);
    }
    slot = {Engine::Ref<Engine::Graphic>(&graphic), std::move(loader)};
}

// Ends the controller's use: it releases the image loaders, takes the listeners off the recorded
// controls, and releases the Lua functions before the containers that lead to them are emptied.
// OnEnable sets isAlive only on the first enabling, so a cleared controller does not come back to
// life.
void UIController::clear() {
    for (auto& [id, entry] : _imgLoaderDict) {
        if (entry.second) {
            LoaderFactory::ReleaseLoader(entry.second, false);
        }
    }
    _imgLoaderDict.clear();
    for (BehaviorFunc& record : _behaviors) {
        // The control may have been destroyed before the window. Its function still has to be
        // released below.
        if (Engine::Component* control = record.behavior.Get()) {
            RemoveListeners(*control);
        }
        // A function that is running right now, for instance a close button's, is left alone here.
        // Dispatch releases it after the call, when it finds isAlive false.
        if (record.luaFuc && record.luaFuc->calling == 0) {
            record.luaFuc->func.Release();
        }
    }
    for (auto& [name, func] : _otherAniCallbackMap) {
        func.Release();
    }
    _otherAniCallbackMap.clear();
    _behaviors.clear();
    luaTable = Engine::LuaTable();
    isAlive = false;
}

// Listener removal by the control's exact type: a derived class matches nothing.
void UIController::RemoveListeners(Engine::Component& control) {
    // For a polymorphic object typeid gives its dynamic type, so each static_cast below matches
    // the real class. Every listener of the event goes, including ones added elsewhere, such as
    // the click sound from SetButtonProp. Pointer handlers match no branch: their callbacks stay
    // in place, and the IsAlive test in CallBound stops them once their function is released.
    const std::type_info& type = typeid(control);
    if (type == typeid(EmojiText)) {
        static_cast<EmojiText&>(control).OnHrefClick.Clear();
    } else if (type == typeid(Engine::Button)) {
        static_cast<Engine::Button&>(control).onClick.RemoveAllListeners();
    } else if (type == typeid(Engine::Toggle)) {
        static_cast<Engine::Toggle&>(control).onValueChanged.RemoveAllListeners();
    } else if (type == typeid(Engine::InputField)) {
        auto& field = static_cast<Engine::InputField&>(control);
        field.onEndEdit.RemoveAllListeners();
        field.onValueChanged.RemoveAllListeners();
    } else if (type == typeid(Engine::Slider)) {
        static_cast<Engine::Slider&>(control).onValueChanged.RemoveAllListeners();
    } else if (type == typeid(Engine::Scrollbar)) {
        static_cast<Engine::Scrollbar&>(control).onValueChanged.RemoveAllListeners();
    } else if (type == typeid(Engine::Dropdown)) {
        static_cast<Engine::Dropdown&>(control).onValueChanged.RemoveAllListeners();
    } else if (type == typeid(Engine::ScrollRect)) {
        static_cast<Engine::ScrollRect&>(control).onValueChanged.RemoveAllListeners();
    } else if (type == typeid(ScrollRectLoopHorizontal) || type == typeid(ScrollRectLoopVertical)) {
        auto& list = static_cast<ScrollRectLoop&>(control);
        list.onCellChanged.RemoveAllListeners();
        list.onValueChanged.RemoveAllListeners();
    } else if (type == typeid(UIAni)) {
        auto& ani = static_cast<UIAni&>(control);
        ani.onFinish.RemoveAllListeners();
        ani.onInterrupt.RemoveAllListeners();
    } else if (type == typeid(TouchButton)) {
        auto& button = static_cast<TouchButton&>(control);
        button.onDown.RemoveAllListeners();
        button.onUp.RemoveAllListeners();
    }
}

// Decides whether a press counts and, if so, stamps its time. With a cooldown of 0.5, a press at
// 10.0 passes, one at 10.25 is refused and one at 10.5 passes. A refused press leaves the stamp
// alone, so rapid tapping does not extend the wait.
bool UIController::CheckClickCD(int id) {
    const float now = Engine::Time::TimeSinceStart();
    auto last = _btnClickTime.find(id);
    if (last != _btnClickTime.end()) {
        auto cd = _btnClickCD.find(id);
        const float cooldown = cd != _btnClickCD.end() ? cd->second : 0.0f;
        // An equal time also passes. Two listeners on one button each make this check, and the
        // stamp just set by the first would otherwise block the second.
        if (!(now - last->second >= cooldown || now == last->second)) {
            return false;
        }
    }
    _btnClickTime[id] = now;
    return true;
}

// Makes a fresh record for each binding. Both _behaviors and the caller's listener hold the shared
// pointer, so the Function object remains valid while either still uses it.
std::shared_ptr<BehaviorFunc::Function> UIController::Record(Engine::Component& control,
                                                             Engine::LuaFunction luaFunc) {
    auto bound = std::make_shared<BehaviorFunc::Function>();
    bound->func = std::move(luaFunc);
    _behaviors.emplace_back(Engine::Ref<Engine::Component>(&control), bound);
    return bound;
}

// Calls the bound function with the controller's Lua table first and the event's values after it.
// A function that was already released is skipped, which silences listeners that outlive clear().
template <class... A>
void UIController::Dispatch(const std::shared_ptr<BehaviorFunc::Function>& bound, A&&... args) {
    if (!bound->func.IsAlive()) {
        return;
    }
    // The Lua call may destroy this controller, so afterwards its members may be read only through
    // this reference.
    Engine::Ref<UIController> self(this);
    // Marks the function as in use until the scope ends, which makes a clear() during the call
    // skip it.
    struct Calling {
        BehaviorFunc::Function& b;
        ~Calling() { --b.calling; }
    } calling{*bound};
    ++bound->calling;
    bound->func.Call(luaTable, std::forward<A>(args)...);
    // The window was cleared or destroyed during the call. Its clean-up passed over this function
    // because it was running, so it is released here.
    if (!self || !self->isAlive) {
        bound->func.Release();
    }
}

// Owner is deduced apart from Control because a pointer to an inherited event has the base class
// in its type. A null control or a dead function binds nothing.
template <class Control, class Owner, class Event>
void UIController::Bind(Control* control, Event Owner::*event, Engine::LuaFunction luaFunc) {
    if (control != nullptr && luaFunc.IsAlive()) {
        Listen(*control, control->*event, std::move(luaFunc));
    }
}

// Takes every listener off the event, not just those this controller added. The records stay in
// _behaviors, so the Lua functions are held until clear().
template <class Control, class Owner, class Event>
void UIController::Unbind(Control* control, Event Owner::*event) {
    if (control != nullptr) {
        (control->*event).RemoveAllListeners();
    }
}

// The listener captures checked references rather than raw pointers. If the controller is gone the
// event is ignored, and if only the control is gone Lua receives null in its place.
template <class Control, class Event>
void UIController::Listen(Control& control, Event& event, Engine::LuaFunction luaFunc) {
    auto bound = Record(control, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<Control> target(&control);
    event.AddListener([self, target, bound](auto&&... values) {
        if (UIController* controller = self.Get()) {
            controller->Dispatch(bound, target.Get(), values...);
        }
    });
}

void UIController::AddTextOnClick(EmojiText* txt, Engine::LuaFunction luaFunc) {
    if (txt == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    auto bound = Record(*txt, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<EmojiText> target(txt);
    // OnHrefClick is filled with Add and emptied with Clear, unlike the events that Listen and
    // Unbind serve, so the same pattern is written out here.
    txt->OnHrefClick.Add([self, target, bound](const std::string& content, const std::string& info) {
        if (UIController* controller = self.Get()) {
            controller->Dispatch(bound, target.Get(), content, info);
        }
    });
}

void UIController::ClearTextOnClick(EmojiText* txt) {
    if (txt != nullptr) {
        txt->OnHrefClick.Clear();
    }
}

void UIController::AddButtonOnClick(Engine::Button* btn, Engine::LuaFunction luaFunc, float clickCD) {
    if (btn == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    const int id = btn->GetInstanceID();
    // The cooldown belongs to the button, not to this listener: a later call for the same button
    // changes it for all its listeners. A value of 0 refuses nothing as long as the clock does not
    // run backwards.
    _btnClickCD[id] = clickCD;
    auto bound = Record(*btn, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<Engine::Button> target(btn);
    // The cooldown is tested before Dispatch, so a click that comes too early never reaches Lua.
    // The ID is captured by value and needs no live button.
    btn->onClick.AddListener([self, target, bound, id]() {
        UIController* controller = self.Get();
        if (controller != nullptr && controller->CheckClickCD(id)) {
            controller->Dispatch(bound, target.Get());
        }
    });
}

void UIController::ClearButtonOnClick(Engine::Button* btn) {
    Unbind(btn, &Engine::Button::onClick);
}

// Adds the click sound as a listener of its own, outside the cooldown, so it also plays for clicks
// that AddButtonOnClick refuses. Each call adds another listener, and ClearButtonOnClick removes
// them together with the Lua ones. A config with an empty path makes the button silent, and the
// default path is used only without a config.
void UIController::SetButtonProp(Engine::Button* btn) {
    if (btn == nullptr) {
        return;
    }
    auto* config = btn->GetGameObject().GetComponent<UIConfigSet>();
    std::string path = config != nullptr ? config->ClickSoundPath : std::string(DEFAULT_CLICK_PATH);
    if (!path.empty()) {
        // The path is copied into the listener, which therefore depends on neither the config nor
        // the controller.
        btn->onClick.AddListener(
            [path]() { BrixFramework::AudioHub::PlayUISfxByPath(path, kClickSoundPriority, 1.0f); });
    }
}

void UIController::AddToggleOnValueChanged(Engine::Toggle* toggle, Engine::LuaFunction luaFunc) {
    Bind(toggle, &Engine::Toggle::onValueChanged, std::move(luaFunc));
}

void UIController::ClearToggleOnValueChanged(Engine::Toggle* toggle) {
    Unbind(toggle, &Engine::Toggle::onValueChanged);
}

void UIController::AddInputFieldOnValueChanged(Engine::InputField* inputField, Engine::LuaFunction luaFunc) {
    Bind(inputField, &Engine::InputField::onValueChanged, std::move(luaFunc));
}

void UIController::ClearInputFieldOnValueChanged(Engine::InputField* inputField) {
    Unbind(inputField, &Engine::InputField::onValueChanged);
}

void UIController::AddInputFieldOnEndEdit(Engine::InputField* inputField, Engine::LuaFunction luaFunc) {
    Bind(inputField, &Engine::InputField::onEndEdit, std::move(luaFunc));
}

void UIController::ClearInputFieldOnEndEdit(Engine::InputField* inputField) {
    Unbind(inputField, &Engine::InputField::onEndEdit);
}

void UIController::AddSliderOnValueChanged(Engine::Slider* slider, Engine::LuaFunction luaFunc) {
    Bind(slider, &Engine::Slider::onValueChanged, std::move(luaFunc));
}

void UIController::ClearSliderOnValueChanged(Engine::Slider* slider) {
    Unbind(slider, &Engine::Slider::onValueChanged);
}

void UIController::AddScrollbarOnValueChanged(Engine::Scrollbar* scrollbar, Engine::LuaFunction luaFunc) {
    Bind(scrollbar, &Engine::Scrollbar::onValueChanged, std::move(luaFunc));
}

void UIController::ClearScrollbarOnValueChanged(Engine::Scrollbar* scrollbar) {
    Unbind(scrollbar, &Engine::Scrollbar::onValueChanged);
}

void UIController::AddDropdownOnValueChanged(Engine::Dropdown* dropdown, Engine::LuaFunction luaFunc) {
    if (dropdown == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    // Binding also empties the option list, so SetDropdownItems has to be called after this.
    dropdown->ClearOptions();
    Listen(*dropdown, dropdown->onValueChanged, std::move(luaFunc));
}

void UIController::ClearDropdownOnValueChanged(Engine::Dropdown* dropdown) {
    Unbind(dropdown, &Engine::Dropdown::onValueChanged);
}

// The whole list is built first and handed over in one call, in the order of the texts.
void UIController::SetDropdownItems(Engine::Dropdown* dropdown, const std::vector<std::string>& texts) {
    if (dropdown == nullptr) {
        return;
    }
    std::vector<Engine::Dropdown::OptionData> options;
    for (const std::string& text : texts) {
        options.push_back({text, nullptr});
    }
    dropdown->SetOptions(std::move(options));
}

void UIController::AddScrollRectOnValueChanged(Engine::ScrollRect* scrollRect, Engine::LuaFunction luaFunc) {
    if (scrollRect == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    auto bound = Record(*scrollRect, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<Engine::ScrollRect> target(scrollRect);
    // Lua receives the position as two separate numbers instead of one vector, which is why Listen
    // is not used.
    scrollRect->onValueChanged.AddListener([self, target, bound](Engine::Vector2 pos) {
        if (UIController* controller = self.Get()) {
            controller->Dispatch(bound, target.Get(), pos.x, pos.y);
        }
    });
}

void UIController::ClearScrollRectOnValueChanged(Engine::ScrollRect* scrollRect) {
    Unbind(scrollRect, &Engine::ScrollRect::onValueChanged);
}

// The event delivers the index and then the cell, but Lua gets the list, the cell's Lua table and
// then the index.
void UIController::AddScrollRectOnCellChanged(ScrollRectLoop* scrollRectLoop, Engine::LuaFunction luaFunc) {
    if (scrollRectLoop == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    auto bound = Record(*scrollRectLoop, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<ScrollRectLoop> target(scrollRectLoop);
    scrollRectLoop->onCellChanged.AddListener([self, target, bound](int index, Engine::GameObject* cell) {
        UIController* controller = self.Get();
        if (controller == nullptr) {
            return;
        }
        // A cell can be null or have no UIController. Lua is still called then, with an empty
        // table handle in the cell's place.
        auto* cellController = cell != nullptr ? cell->GetComponent<UIController>() : nullptr;
        // The cell's handle is cloned rather than moved, so the cell keeps its own.
        const Engine::LuaTable cellTable = cellController != nullptr
                                               ? Engine::LuaTable(cellController->luaTable.Clone())
                                               : Engine::LuaTable();
        controller->Dispatch(bound, target.Get(), cellTable, index);
    });
}

void UIController::ClearScrollRectLoopOnCellChanged(ScrollRectLoop* scrollRectLoop) {
    Unbind(scrollRectLoop, &ScrollRectLoop::onCellChanged);
}

void UIController::AddScrollRectLoopVOnValueChanged(ScrollRectLoop* scrollRect, Engine::LuaFunction luaFunc) {
    if (scrollRect == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    auto bound = Record(*scrollRect, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<ScrollRectLoop> target(scrollRect);
    // Positions go to Lua as whole hundredths, cut off toward zero: 0.756 becomes 75. Movements
    // smaller than a hundredth can therefore report the same numbers twice.
    scrollRect->onValueChanged.AddListener([self, target, bound](Engine::Vector2 pos) {
        if (UIController* controller = self.Get()) {
            controller->Dispatch(bound, target.Get(), static_cast<int>(pos.x * 100),
                                 static_cast<int>(pos.y * 100));
        }
    });
}

void UIController::ClearScrollRectLoopVOnValueChanged(ScrollRectLoop* scrollRect) {
    Unbind(scrollRect, &ScrollRectLoop::onValueChanged);
}

// Needs a ButtonMate on the button's object and otherwise binds nothing. The record names the
// button, so Lua receives the button and not the mate. On clear() this listener stays on the mate,
// but its released function no longer runs.
void UIController::AddButtonOnHoldClick(Engine::Button* btn, Engine::LuaFunction luaFunc) {
    if (btn == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    if (auto* mate = btn->GetGameObject().GetComponent<ButtonMate>()) {
        Listen(*btn, mate->onHoldClick, std::move(luaFunc));
    }
}

void UIController::ClearButtonOnHoldClick(Engine::Button* btn) {
    if (btn == nullptr) {
        return;
    }
    if (auto* mate = btn->GetGameObject().GetComponent<ButtonMate>()) {
        mate->onHoldClick.RemoveAllListeners();
    }
}

// Shares the cooldown tables with AddButtonOnClick, keyed by this component's own instance ID.
void UIController::AddButtonOnDown(TouchButton* btn, Engine::LuaFunction luaFunc, float clickCD) {
    if (btn == nullptr || !luaFunc.IsAlive()) {
        return;
    }
    const int id = btn->GetInstanceID();
    _btnClickCD[id] = clickCD;
    auto bound = Record(*btn, std::move(luaFunc));
    Engine::Ref<UIController> self(this);
    Engine::Ref<TouchButton> target(btn);
    btn->onDown.AddListener([self, target, bound, id]() {
        UIController* controller = self.Get();
        if (controller != nullptr && controller->CheckClickCD(id)) {
            controller->Dispatch(bound, target.Get());
        }
    });
}

void UIController::ClearButtonOnDown(TouchButton* btn) {
    Unbind(btn, &TouchButton::onDown);
}

// No cooldown applies to the release, so Lua can get an up event whose down event was refused.
void UIController::AddButtonOnUp(TouchButton* btn, Engine::LuaFunction luaFunc) {
    Bind(btn, &TouchButton::onUp, std::move(luaFunc));
}

void UIController::ClearButtonOnUp(TouchButton* btn) {
    Unbind(btn, &TouchButton::onUp);
}

void UIController::AddAniOnFinish(UIAni* ani, Engine::LuaFunction luaFunc) {
    Bind(ani, &UIAni::onFinish, std::move(luaFunc));
}

void UIController::ClearAniOnFinish(UIAni* ani) {
    Unbind(ani, &UIAni::onFinish);
}

void UIController::AddAniOnInterrupt(UIAni* ani, Engine::LuaFunction luaFunc) {
    Bind(ani, &UIAni::onInterrupt, std::move(luaFunc));
}

void UIController::ClearAniOnInterrupt(UIAni* ani) {
    Unbind(ani, &UIAni::onInterrupt);
}

Engine::GameObject* UIController::FindByUri(std::string_view uri) {
    // The cast gives null both when nothing is found and when the result is not a GameObject, so
    // callers have one case to test.
    return dynamic_cast<Engine::GameObject*>(GetControl("GameObject", uri));
}

// Uses the handler already on the object, even a disabled one, and adds one only if there is none.
// Repeated enabling therefore never stacks handlers.
template <class Handler> Handler* UIController::EnableHandler(std::string_view uri) {
    Engine::GameObject* go = FindByUri(uri);
    if (go == nullptr) {
        return nullptr;
    }
    auto& handler = go->GetOrAddComponent<Handler>();
    handler.SetEnabled(true);
    return &handler;
}

// Only switches the component off. The handler and its callback stay on the object, and the next
// enabling gives it a new callback.
template <class Handler> void UIController::DisableHandler(std::string_view uri) {
    Engine::GameObject* go = FindByUri(uri);
    if (Handler* handler = go != nullptr ? go->GetComponent<Handler>() : nullptr) {
        handler->SetEnabled(false);
    }
}

namespace {

// The drag and press handlers' callback: the event's kind and the pointer's delta.
auto KindAndDelta(std::shared_ptr<BehaviorFunc::Function> bound) {
    // The callback owns a share of the bound function but knows nothing of the controller, so it
    // can be kept by a handler that outlives the window.
    return [bound](std::string_view type, Engine::PointerEventData& e) {
        CallBound(*bound, std::string(type), e.delta);
    };
}

} // namespace

void UIController::SetControlClickEnabled(std::string_view uri, Engine::LuaFunction luaFunc) {
    if (auto* handler = EnableHandler<ClickHandler>(uri)) {
        auto bound = Record(*handler, std::move(luaFunc));
        // Assigning Callback replaces the previous function, so a control has one click function
        // at a time, whereas button listeners add up. Lua receives whether the pointer was
        // dragging. A dead function is accepted here and skipped by CallBound at each event.
        handler->Callback = [bound](Engine::PointerEventData& e) { CallBound(*bound, e.dragging); };
    }
}

void UIController::SetControlClickDisabled(std::string_view uri) {
    DisableHandler<ClickHandler>(uri);
}

void UIController::SetControlDragEnabled(std::string_view uri, Engine::LuaFunction luaFunc) {
    if (auto* handler = EnableHandler<DragHandler>(uri)) {
        handler->Callback = KindAndDelta(Record(*handler, std::move(luaFunc)));
    }
}

void UIController::SetControlDragDisabled(std::string_view uri) {
    DisableHandler<DragHandler>(uri);
}

void UIController::SetControlPressEnabled(std::string_view uri, Engine::LuaFunction luaFunc) {
    if (auto* handler = EnableHandler<PressHandler>(uri)) {
        handler->Callback = KindAndDelta(Record(*handler, std::move(luaFunc)));
    }
}

void UIController::SetControlPressDisabled(std::string_view uri) {
    DisableHandler<PressHandler>(uri);
}

void UIController::SetControlDragPinchEnabled(std::string_view uri, Engine::LuaFunction luaFunc) {
    if (auto* handler = EnableHandler<DragPinchHandler>(uri)) {
        // This function is not entered in _behaviors, so clear() does not touch it: it lives as
        // long as the handler's callback.
        auto bound = std::make_shared<BehaviorFunc::Function>();
        bound->func = std::move(luaFunc);
        handler->Callback = [bound](std::string_view type, Engine::Vector2 value) {
            CallBound(*bound, std::string(type), value);
        };
    }
}

void UIController::SetControlDragPinchDisabled(std::string_view uri) {
    DisableHandler<DragPinchHandler>(uri);
}

namespace {

// A new source or target is registered with its window and path; a registered one keeps its first.
template <class T> T* DragDropAt(UIController& owner, Engine::GameObject* go, std::string_view uri) {
    if (go == nullptr) {
        return nullptr;
    }
    if (T* existing = go->GetComponent<T>()) {
        return existing;
    }
    T& added = go->AddComponent<T>();
    added.controller = &owner;
    added.uri = std::string(uri);
    return &added;
}

} // namespace

// An empty path means the window's own object. The component is added on first use, and later
// calls add further flags to it.
void UIController::SetDragFlag(int dragFlag, std::string_view uri) {
    Engine::GameObject* go = uri.empty() ? &GetGameObject() : FindByUri(uri);
    if (MyDrag* drag = DragDropAt<MyDrag>(*this, go, uri)) {
        drag->AddFlag(dragFlag);
    }
}

void UIController::DelDragFlag(int dragFlag, std::string_view uri) {
    Engine::GameObject* go = uri.empty() ? &GetGameObject() : FindByUri(uri);
    // Looks the component up without adding one, so removing a flag from a control that was never
    // a drag source does nothing.
    if (MyDrag* drag = go != nullptr ? go->GetComponent<MyDrag>() : nullptr) {
        drag->DelFlag(dragFlag);
    }
}

void UIController::SetDropFlag(int dragFlag, std::string_view uri, Engine::LuaFunction luaFunc) {
    Engine::GameObject* go = uri.empty() ? &GetGameObject() : FindByUri(uri);
    if (MyDrop* drop = DragDropAt<MyDrop>(*this, go, uri)) {
        // The Lua function moves into the drop target along with its flag and is not recorded in
        // _behaviors.
        drop->AddFlag(dragFlag, std::move(luaFunc));
    }
}

void UIController::DelDropFlag(int dragFlag, std::string_view uri) {
    Engine::GameObject* go = uri.empty() ? &GetGameObject() : FindByUri(uri);
    if (MyDrop* drop = go != nullptr ? go->GetComponent<MyDrop>() : nullptr) {
        drop->DelFlag(dragFlag);
    }
}

// Plays a named animation and keeps the callback until finishAniEndCallback arrives with the same
// name. An earlier callback under that name is dropped without being called, even if no such
// animation exists. With an unknown name nothing plays and the new callback is not kept.
void UIController::startAni(const std::string& aniName, Engine::LuaFunction callback, bool sampleAtStart) {
    if (auto it = _otherAniCallbackMap.find(aniName); it != _otherAniCallbackMap.end()) {
        it->second.Release();
        _otherAniCallbackMap.erase(it);
    }
    Engine::Animation* ani = _ani.Get();
    if (ani == nullptr) {
        return;
    }
    for (const auto& state : ani->States()) {
        if (state->name == aniName) {
            ani->Play(aniName);
            if (sampleAtStart) {
                ani->Sample();
            }
            if (callback.IsAlive()) {
                _otherAniCallbackMap[aniName] = std::move(callback);
            }
            return;
        }
    }
}

void UIController::finishAniEndCallback(const std::string& aniName) {
    auto it = _otherAniCallbackMap.find(aniName);
    if (it == _otherAniCallbackMap.end()) {
        return;
    }
    // The entry is removed before the call because Lua may start the same animation again from
    // inside it. startAni would otherwise find this entry and release the function that is
    // running.
    Engine::LuaFunction func = std::move(it->second);
    _otherAniCallbackMap.erase(it);
    func.Call();
    func.Release();
}

void UIController::ForgetImageLoader(Engine::Graphic& graphic) {
    auto it = _imgLoaderDict.find(graphic.GetInstanceID());
    if (it == _imgLoaderDict.end()) {
        return;
    }
    // The loader is moved out and its entry erased before the release, so the map never holds a
    // loader that has been given back.
    std::shared_ptr<LoaderBase> loader = std::move(it->second.second);
    _imgLoaderDict.erase(it);
    if (loader) {
        LoaderFactory::ReleaseLoader(loader, false);
    }
}

void UIController::SetImageSprite(Engine::Image* img, std::string_view atlasPath, std::string_view spriteName,
                                  bool isAsync) {
    if (img == nullptr) {
        return;
    }
    // The load may run code that destroys the image, so the raw pointer is not used after it. The
    // reference is tested before the loader is stored.
    Engine::Ref<Engine::Image> image(img);
    // The old loader goes before the new request, so an image whose new request yields no loader
    // does not keep the previous one.
    ForgetImageLoader(*img);
    std::shared_ptr<LoaderBase> loader = UIModule::SetImageSprite(img, atlasPath, spriteName, isAsync);
    if (loader && image) {
        KeepImageLoader(*image, std::move(loader));
    }
}

void UIController::SetRawImageTexture(Engine::RawImage* img, std::string_view path, bool isAsync) {
    if (img == nullptr) {
        return;
    }
    Engine::Ref<Engine::RawImage> image(img);
    ForgetImageLoader(*img);
    std::shared_ptr<LoaderBase> loader = UIModule::SetRawImageTexture(img, path, isAsync);
    if (loader && image) {
        KeepImageLoader(*image, std::move(loader));
    }
}

// Copies only the sprite. No loader is stored for the target, so a sprite that came from a loader
// remains tied to the source's entry.
void UIController::CopyImageSprite(Engine::Image* imgDst, Engine::Image* imgSrc) {
    if (imgDst != nullptr && imgSrc != nullptr) {
        imgDst->SetSprite(imgSrc->GetSprite());
    }
}

// The download can finish long after the request, when the window may be closed. The result is
// dropped if the image or controller is gone or the image is not active in the hierarchy. A null
// image still sends the request but shows nothing.
void UIController::SetImageSpriteFromServer(Engine::Image* img, std::string url) {
    Engine::Ref<Engine::Image> image(img);
    Engine::Ref<UIController> self(this);
    RillSDK::HttpUtils::GetTexture(
        std::move(url),
        [image, self](RillSDK::ResponseCode, Engine::Texture2D* tex, const std::optional<std::string>&) {
            if (tex == nullptr || !image || !self || !image->GetGameObject().ActiveInHierarchy()) {
                return;
            }
            auto sprite = Engine::Sprite::Create(
                *tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}, {0, 0});
            image->SetSprite(sprite.get());
            // The image was given only a raw pointer, so the controller has to own the sprite for
            // as long as it is shown. clear() does not empty this list.
            self->_serverSprites.push_back(std::move(sprite));
        },
        1, 5);
}

void UIController::SetRawImageFromServer(Engine::RawImage* img, std::string url) {
    Engine::Ref<Engine::RawImage> image(img);
    // The texture goes straight to the image and no sprite has to be owned, so the controller
    // plays no part in the callback.
    RillSDK::HttpUtils::GetTexture(
        std::move(url),
        [image](RillSDK::ResponseCode, Engine::Texture2D* tex, const std::optional<std::string>&) {
            if (tex != nullptr && image && image->GetGameObject().ActiveInHierarchy()) {
                image->SetTexture(tex);
            }
        },
        1, 5);
}

void UIController::SetRawImageUVRect(Engine::RawImage* img, float x, float y, float w, float h) {
    CachedRect = {x, y, w, h};
    if (img != nullptr) {
        img->SetUvRect(CachedRect);
    }
}

void UIController::SetRawImageUVScaleOffset(Engine::RawImage* img, float x, float y, float z, float w) {
    CachedUVScaleOffset = {x, y, z, w};
    // Only a material of its own: the default one is shared by every graphic without one.
    if (Engine::Material* material = img != nullptr ? img->AssignedMaterial() : nullptr) {
        material->SetVector("_UVScaleOffset", CachedUVScaleOffset);
    }
}

// Moves the fill linearly on unscaled time, so it keeps running while game time is slowed or
// paused. The image must be alive at the start and is tested again after each frame.
Engine::Routine UIController::RadialFill(Engine::Ref<UIController> self, Engine::Ref<Engine::Image> img,
                                         float startRate, float costTime, float rate,
                                         Engine::LuaFunction callback) {
    // Read up front, because the map entry must still be erased if the image is destroyed on the
    // way.
    const int id = img->GetInstanceID();
    const float t0 = Engine::Time::UnscaledTime();
    while (img && Engine::Time::UnscaledTime() < t0 + costTime) {
        img->SetFillAmount(startRate + (Engine::Time::UnscaledTime() - t0) * rate);
        co_await Engine::NextFrame{};
    }
    if (self) {
        // Erased before the callback runs. A callback that starts a new fill on the same image
        // would otherwise find this entry and try to stop the routine it is called from.
        self->ienMap.erase(id);
    }
    if (!img) {
        co_return;
    }
    // The last frame usually falls short of the end, so the final amount is set exactly. If the
    // image was destroyed, the routine ends without calling the callback.
    img->SetFillAmount(startRate + costTime * rate);
    if (callback.IsAlive()) {
        Engine::LuaFunction once = std::move(callback);
        once.Call();
        once.Release();
    }
}

// Turns the two amounts into a speed: from 0.2 to 0.8 in 3 seconds is 0.2 per second. The routine
// runs on the resource module, not on this window's object.
void UIController::SetImageRadialRate(Engine::Image* img, float startRate, float endRate, float costTime,
                                      Engine::LuaFunction callback) {
    QResourceModule* host = QResourceModule::Instance();
    if (img == nullptr || host == nullptr) {
        return;
    }
    // Has to come before the start amount is set, since stopping a running fill also sets the
    // image to 0. The callback of the stopped fill is not called.
    ResetImageRadialRate(img);
    img->SetFillAmount(startRate);
    // Without a duration the fill goes to its end amount in the first step.
    const float duration = costTime > 0 ? costTime : 0;
    const float rate = costTime > 0 ? (endRate - startRate) / costTime : 0;
    // With duration and rate both 0, RadialFill skips its loop and sets startRate, so that must
    // already hold the end amount.
    if (costTime <= 0) {
        startRate = endRate;
    }
    const int id = img->GetInstanceID();
    Engine::RoutineHandle handle =
        host->StartRoutine(RadialFill(Engine::Ref<UIController>(this), Engine::Ref<Engine::Image>(img),
                                      startRate, duration, rate, std::move(callback)));
    // A fill without duration is finished by now and has already tried to erase its entry. Storing
    // its handle would leave a dead entry, and the next reset would take it for a running fill.
    if (!handle.IsDone()) {
        ienMap[id] = handle;
    }
}

// Only an image whose fill is still running is stopped and set to 0. After a fill has finished its
// entry is gone, so the image keeps its amount.
void UIController::ResetImageRadialRate(Engine::Image* img) {
    if (img == nullptr) {
        return;
    }
    auto it = ienMap.find(img->GetInstanceID());
    if (it == ienMap.end()) {
        return;
    }
    // Copied first, because erasing the entry invalidates the iterator.
    const Engine::RoutineHandle handle = it->second;
    ienMap.erase(it);
    if (QResourceModule* host = QResourceModule::Instance()) {
        host->StopRoutine(handle);
    }
    img->SetFillAmount(0);
}

// Raises the slider by 0.1 per frame, counting from 0 whatever the slider showed before. It can
// pass the target by less than a step: for 0.25 it shows 0.1, 0.2 and 0.3. A lower target does not
// move it back. Below 1 it keeps waiting for a new target.
Engine::Routine UIController::SteppedSlider(Engine::Ref<UIController> self,
                                            Engine::Ref<Engine::Slider> slider) {
    const int id = slider->GetInstanceID();
    float displayProgress = 0;
    while (slider) {
        if (!self || !self->runMap.contains(id)) {
            co_return;
        }
        // The target is read again only after the previous one is reached, so a change made during
        // the climb takes effect after it.
        const float toProgress = self->runMap[id];
        while (displayProgress < toProgress) {
            displayProgress += 0.1f;
            slider->SetValue(displayProgress);
            co_await Engine::EndOfFrame{};
            // The slider may have been destroyed while the routine was waiting for the frame to
            // end.
            if (!slider) {
                co_return;
            }
        }
        co_await Engine::EndOfFrame{};
        if (displayProgress >= 1) {
            co_return;
        }
    }
}

void UIController::SetSliderValue(Engine::Slider* slider, float targetValue) {
    QResourceModule* host = QResourceModule::Instance();
    if (slider == nullptr || host == nullptr) {
        return;
    }
    // The routine already started for this slider follows the new target.
    const bool running = runMap.contains(slider->GetInstanceID());
    // Written before the routine starts, because a routine that finds no entry for its slider ends
    // at once.
    runMap[slider->GetInstanceID()] = targetValue;
    if (!running) {
        host->StartRoutine(
            SteppedSlider(Engine::Ref<UIController>(this), Engine::Ref<Engine::Slider>(slider)));
    }
}

// Moves the slider in a straight line over time: from 0.2 to 0.8 in 2 seconds the rate is 0.3, so
// after 1 second it shows 0.5. The final value is set exactly at the end.
Engine::Routine UIController::TimedSlider(Engine::Ref<UIController> self, Engine::Ref<Engine::Slider> slider,
                                          float start, float targetValue, float costTime, float rate) {
    const int id = slider->GetInstanceID();
    const float t0 = Engine::Time::TimeSinceStart();
    while (slider && Engine::Time::TimeSinceStart() < t0 + costTime) {
        slider->SetValue(start + (Engine::Time::TimeSinceStart() - t0) * rate);
        co_await Engine::NextFrame{};
    }
    if (self) {
        // Erased before the last SetValue, whose listeners may start a new move. That move's
        // handle would be lost if the erasing came afterwards.
        self->sliderRunMap.erase(id);
    }
    if (slider) {
        slider->SetValue(targetValue);
    }
}

// Starts from the value shown now, so a move that replaces a running one does not jump. With a
// duration of 0 or less the loop is skipped and the target is set in the first step. Targets of
// the stepped overload are kept apart in runMap, and neither overload stops the other.
void UIController::SetSliderValue(Engine::Slider* slider, float targetValue, float costTime) {
    QResourceModule* host = QResourceModule::Instance();
    if (slider == nullptr || host == nullptr) {
        return;
    }
    const float start = slider->Value();
    const float rate = costTime > 0 ? (targetValue - start) / costTime : 0;
    const int id = slider->GetInstanceID();
    if (auto it = sliderRunMap.find(id); it != sliderRunMap.end()) {
        // Two routines for one slider would overwrite each other's values in every frame.
        host->StopRoutine(it->second);
        sliderRunMap.erase(it);
    }
    Engine::RoutineHandle handle =
        host->StartRoutine(TimedSlider(Engine::Ref<UIController>(this), Engine::Ref<Engine::Slider>(slider),
                                       start, targetValue, costTime, rate));
    // As with the fills, only a move that is still running may leave a handle behind.
    if (!handle.IsDone()) {
        sliderRunMap[id] = handle;
    }
}

void UIController::SetRateEffectValue(std::string_view uri, float targetValue, float passTime,
                                      std::string_view rateName) {
    using BrixFramework::EffectSystem::RateEffectPlayer;
    Engine::GameObject* go = FindByUri(uri);
    if (auto* player = go != nullptr ? go->GetComponent<RateEffectPlayer>() : nullptr) {
        player->setRate(targetValue, passTime, rateName);
    }
}

void UIController::SetRateEffectValueWithoutUri(float targetValue, float passTime,
                                                std::string_view rateName) {
    using BrixFramework::EffectSystem::RateEffectPlayer;
    // No path is needed: the player is searched for on the window's object and its children.
    if (auto* player = GetGameObject().GetComponentInChildren<RateEffectPlayer>()) {
        player->setRate(targetValue, passTime, rateName);
    }
}

void UIController::SetRenderMode(int renderMode) {
    if (auto* canvas = GetGameObject().GetComponent<Engine::Canvas>()) {
        canvas->renderMode = static_cast<Engine::RenderMode>(renderMode);
    }
}

int UIController::GetRenderMode() {
    auto* canvas = GetGameObject().GetComponent<Engine::Canvas>();
    return canvas != nullptr ? static_cast<int>(canvas->renderMode) : -1;
}

// A negative size leaves that dimension alone, so (120, -1) changes only the width. Zero counts as
// a size.
void UIController::SetLayoutSize(int width, int height) {
    // The component is looked up or added on the first call and then remembered. If it has been
    // destroyed since, it is fetched again.
    if (!layoutEmt) {
        layoutEmt = &GetGameObject().GetOrAddComponent<Engine::LayoutElement>();
    }
    if (width >= 0) {
        layoutEmt->preferredWidth = static_cast<float>(width);
    }
    if (height >= 0) {
        layoutEmt->preferredHeight = static_cast<float>(height);
    }
}

void UIController::SetRoot() {
    GetTransform().SetParent(UIModule::GetRoot(), true);
}

void UIController::SetMovieRoot() {
    GetTransform().SetParent(UIModule::GetMovieRoot(), true);
}

void UIController::SetToAuxCam(bool inAuxCam) {
    // The move comes before the camera change because the root canvas depends on the parent. Asked
    // earlier, RootCanvas() would answer for the old place in the hierarchy.
    GetTransform().SetParent(inAuxCam ? UIModule::GetAuxRoot() : UIModule::GetRoot(), true);
    if (auto* canvas = GetGameObject().GetComponent<Engine::Canvas>()) {
        canvas->RootCanvas().worldCamera = inAuxCam ? UIModule::Get2DAuxCamera() : UIModule::Get2DCamera();
    }
}

bool UIController::IsInAuxCam() {
    auto* canvas = GetGameObject().GetComponent<Engine::Canvas>();
    Engine::Camera* camera = canvas != nullptr ? canvas->RootCanvas().worldCamera.Get() : nullptr;
    // The null test keeps a window without a camera from matching an auxiliary camera that does
    // not exist either.
    return camera != nullptr && camera == UIModule::Dynamic2DCamera.Get();
}

// Relative to the parent, whereas SetAbsPosition takes world coordinates.
void UIController::SetPosition(float x, float y, float z) {
    GetTransform().SetLocalPosition({x, y, z});
}

void UIController::SetAbsPosition(float x, float y, float z) {
    GetTransform().SetPosition({x, y, z});
}

void UIController::SetRotation(float x, float y, float z) {
    GetTransform().SetEulerAngles({x, y, z});
}

void UIController::SetScale(float s) {
    GetTransform().SetLocalScale({s, s, s});
}

// Hides by scale and leaves the object active, so its effect players are switched separately. Only
// 1 hides and any other number shows. Showing sets the scale to 1, not to what it was before.
void UIController::ScaleHideUI(Engine::Transform* childTrans, int isHide) {
    if (childTrans == nullptr) {
        return;
    }
    const bool hide = isHide == 1;
    childTrans->SetLocalScale(hide ? Engine::Vector3{0, 0, 0} : Engine::Vector3{1, 1, 1});
    if (childTrans != nullptr) {
        BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(*childTrans, !hide, true);
    }
}

Engine::Transform* UIController::FindChild(std::string_view name) {
    return GetTransform().Find(name);
}

// Moves the source widget sideways to a point across the target's width and keeps its own height.
// The tag names the movement, so a later call with the same tag replaces the tween.
void UIController::SetWidgetPosByXAlign(const std::string& tag, Engine::Component* srcWidget,
                                        Engine::Component* dstWidget, float alignment, float duration) {
    auto* src =
        srcWidget != nullptr ? srcWidget->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    auto* dst =
        dstWidget != nullptr ? dstWidget->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (src == nullptr || dst == nullptr) {
        return;
    }
    const Engine::Rect r = dst->GetRect();
    // With a rectangle from x -50 and a width of 100, alignment 0 gives -50, 0.5 gives 0 and 1
    // gives 50. The point is taken to world space because the two widgets may have different
    // parents.
    const Engine::Vector3 world =
        dst->GetTransform().TransformPoint({r.x + r.width * alignment, r.y + r.height * 0.5f, 0});
    const Engine::Transform* parent = src->GetTransform().Parent();
    // Brought into the space of the source's parent, or left in world space if it has none.
    const float x = (parent != nullptr ? parent->InverseTransformPoint(world) : world).x;
    const Engine::Vector2 to{x, src->AnchoredPosition().y};
    if (duration <= 0) {
        src->SetAnchoredPosition(to);
        return;
    }
    // The earlier tween under this tag is stopped first, or both would pull at the position.
    if (auto it = widgetTweeners.find(tag); it != widgetTweeners.end() && it->second) {
        it->second->Kill(false);
    }
    auto tween = Kits::Tween::AnchorPos(*src, to, duration);
    tween->SetEase(Kits::Ease::InOutCubic);
    widgetTweeners[tag] = std::move(tween);
}

} // namespace Quern::UI
