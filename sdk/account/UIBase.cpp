/*
 * Binds a tree of scene objects to named controls and sub-dialogs, and switches them by dialog
 * state. Create resolves the base object, stores the tables and runs Init, which looks up each
 * control and attaches listeners. Widget events then pass through OnEventCallback to the handlers,
 * while ShowDialog applies the display set of a state to this view and, recursively, to its
 * sub-dialogs. Controls and sub-dialogs are keyed by the same path strings that the display sets
 * use, so a path must match exactly to be switched.
 */
#include "sdk/account/UIBase.h"

#include "engine/core/Transform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "sdk/account/RillUtils.h"

namespace RillSDK {

namespace {

Engine::Component* FindComponent(Engine::GameObject& go, FType type) {
    switch (type) {
    case FType::Btn:
        return go.GetComponent<Engine::Button>();
    case FType::Input:
        return go.GetComponent<Engine::InputField>();
    case FType::Text:
        return go.GetComponent<Engine::Text>();
    case FType::Trans:
        return &go.GetTransform();
    }
    return nullptr;
}

} // namespace

std::shared_ptr<UIBase> UIBase::Create(Engine::GameObject* paramDialog, std::optional<std::string_view> path,
                                       DialogTable dictDialog, InteractorTypeTable dictInteractorType,
                                       DisplaySetTable dictDialogSet) {
    std::shared_ptr<UIBase> ui(new UIBase());
    // Must be set before Init, because the listeners copy this weak pointer; an empty copy would
    // drop every event.
    ui->self = ui;
    ui->mBaseSceneObject = RillUtils::GetSceneObject(paramDialog, path);
    ui->mDictDialog = std::move(dictDialog);
    ui->mDictInteractorType = std::move(dictInteractorType);
    ui->mDictDisplaySet = std::move(dictDialogSet);
    // The union of all display sets marks what ShowDialog may switch. With sets {a, b} and {b, c}
    // it is {a, b, c}, and a path in no set keeps its active state.
    for (const auto& [state, set] : ui->mDictDisplaySet) {
        ui->mAllChangeSet.insert(set.begin(), set.end());
    }
    ui->Init();
    return ui;
}

void UIBase::Init() {
    mDictInteractor.clear();
    Engine::GameObject* base = mBaseSceneObject.Get();
    for (const auto& [path, type] : mDictInteractorType) {
        Engine::GameObject* go = base != nullptr ? RillUtils::GetSceneObject(base, path) : nullptr;
        if (go == nullptr) {
            continue;
        }
        // An entry whose object or component is missing is left out of the table, so later lookups
        // by its path find nothing.
        if (Engine::Component* component = FindComponent(*go, type)) {
            mDictInteractor.emplace_back(path, InteractorData(type, go, component));
        }
    }
    AddEventListener();
}

// Listeners follow the components found on the object, not the declared type: a control listed as
// Text still reports clicks if its object also has a Button.
void UIBase::AddEventListener() {
    for (const auto& [path, data] : mDictInteractor) {
        Engine::GameObject* go = data.GetSceneObject();
        if (go == nullptr) {
            continue;
        }
        // A weak capture keeps the widget from holding the view alive. Locking it in the callback
        // drops events for a view that is gone and holds a living one until the handler returns.
        std::weak_ptr<UIBase> weak = self;
        if (auto* button = go->GetComponent<Engine::Button>()) {
            button->onClick.AddListener([weak, path = path] {
                if (auto live = weak.lock()) {
                    live->OnEventCallback(EventType::ON_CLICK, path, {});
                }
            });
        }
        if (auto* input = go->GetComponent<Engine::InputField>()) {
            // The new text is not passed on; a handler has to read it from the control.
            input->onValueChanged.AddListener([weak, path = path](const std::string&) {
                if (auto live = weak.lock()) {
                    live->OnEventCallback(EventType::ON_INPUT_CHANGE, path, {});
                }
            });
        }
    }
}

// Runs the general handler first, then the one registered for this type and name, whose result
// wins: true from the first and false from the second gives false.
bool UIBase::OnEventCallback(EventType evtType, const std::string& name, const std::any& evtData) {
    // The handlers may replace themselves; copies keep the running ones alive.
    bool result = false;
    if (mEventHandler) {
        auto handler = mEventHandler;
        result = handler(evtType, name, evtData);
    }
    // Looked up after the general handler has run, so a handler which that one adds or removes is
    // taken into account.
    auto it = mEventHandlerDict.find(EventSource{evtType, name});
    if (it != mEventHandlerDict.end() && it->second) {
        auto handler = it->second;
        return handler(evtData);
    }
    return result;
}

void UIBase::SendEvent(UIBase& dialog, EventType evtType, const std::string& name, const std::any& evtData) {
    dialog.OnEventCallback(evtType, name, evtData);
}

// Empties only the two lookup tables; the scene object, the display sets and the handlers stay.
void UIBase::Destroy() {
    mDictDialog.clear();
    mDictInteractor.clear();
}

void UIBase::AddEventHandler(EventType evtType, const std::string& name, DelegateEventHandlerLite handler) {
    mEventHandlerDict[EventSource{evtType, name}] = std::move(handler);
}

// Without a name, the handlers of this event type go for every control. The general handler is not
// affected.
void UIBase::RemoveEventHandler(EventType evtType, const std::optional<std::string>& name) {
    if (name) {
        mEventHandlerDict.erase(EventSource{evtType, *name});
        return;
    }
    std::erase_if(mEventHandlerDict, [&](const auto& entry) { return entry.first.type == evtType; });
}

std::optional<InteractorData> UIBase::GetInteractorData(const std::optional<std::string>& name) const {
    if (!name) {
        return InteractorData();
    }
    // The first match wins when a path is listed twice.
    for (const auto& [path, data] : mDictInteractor) {
        if (path == *name) {
            return data;
        }
    }
    return std::nullopt;
}

Engine::GameObject* UIBase::GetControlObject(const std::string& name) const {
    auto data = GetInteractorData(name);
    return data ? data->GetSceneObject() : nullptr;
}

bool UIBase::Active() const {
    Engine::GameObject* go = mBaseSceneObject.Get();
    return go != nullptr && go->ActiveSelf();
}

void UIBase::SetActive(bool value) {
    if (Engine::GameObject* go = mBaseSceneObject.Get()) {
        go->SetActive(value);
    }
}

void UIBase::HideDialog() {
    SetActive(false);
}

// Climbs until an object is active in the hierarchy, which implies that everything above it is
// active too. For an inactive child under an inactive parent and an active root, it activates the
// child, then the parent, and stops at the root.
void UIBase::SetActiveInHierarchy(Engine::GameObject* go) {
    while (go != nullptr && !go->ActiveInHierarchy()) {
        go->SetActive(true);
        Engine::Transform* parent = go->GetTransform().Parent();
        go = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
}

void UIBase::ShowDialog(DialogState dialogState) {
    // Hooks may show other states (and so other dialogs) while this pass runs.
    std::shared_ptr<UIBase> keep = self.lock();
    SetActiveInHierarchy(mBaseSceneObject.Get());
    // Set before the modifier runs, so the modifier already sees the new state through
    // CurrentSubDialog.
    currentSubDialog = dialogState;
    if (mBaseModifier) {
        auto modifier = mBaseModifier;
        modifier(dialogState);
    }
    auto found = mDictDisplaySet.find(dialogState);
    const std::set<std::string> empty;
    // A state without a display set hides everything in mAllChangeSet. The reference stays valid
    // during the pass because mDictDisplaySet is filled only in Create.
    const std::set<std::string>& shown = found != mDictDisplaySet.end() ? found->second : empty;
    // Iterates over a copy, since a hook that calls Destroy clears the member and would invalidate
    // the loop; the copy also keeps the sub-dialogs alive.
    const DialogTable dialogs = mDictDialog;
    for (const auto& [path, dialog] : dialogs) {
        if (!mAllChangeSet.contains(path)) {
            continue;
        }
        if (shown.contains(path)) {
            dialog->ShowDialog(dialogState);
        } else {
            dialog->HideDialog();
        }
    }
    const auto controls = mDictInteractor;
    for (const auto& [path, data] : controls) {
        if (!mAllChangeSet.contains(path)) {
            continue;
        }
        if (Engine::GameObject* go = data.GetSceneObject()) {
            go->SetActive(shown.contains(path));
        }
    }
}

} // namespace RillSDK
