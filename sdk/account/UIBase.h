#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/account/DialogState.h"
#include "sdk/account/EventSource.h"
#include "sdk/account/InteractorData.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RillSDK {

// A view over one template object or a sub-tree of it: controls by path, click and text-change events
// routed to handlers, and per-state display sets of sub-dialogs and controls.
class UIBase {
public:
    using DelegateEventHandler = std::function<bool(EventType, const std::string&, const std::any&)>;
    using DelegateEventHandlerLite = std::function<bool(const std::any&)>;
    using DelegateModifier = std::function<void(DialogState)>;
    using DialogTable = std::vector<std::pair<std::string, std::shared_ptr<UIBase>>>;
    using InteractorTypeTable = std::vector<std::pair<std::string, FType>>;
    using DisplaySetTable = std::map<DialogState, std::set<std::string>>;

    // Wraps the object at `path` under `paramDialog` (paramDialog itself without a path), builds the
    // control table and attaches the listeners.
    static std::shared_ptr<UIBase> Create(Engine::GameObject* paramDialog,
                                          std::optional<std::string_view> path, DialogTable dictDialog = {},
                                          InteractorTypeTable dictInteractorType = {},
                                          DisplaySetTable dictDialogSet = {});

    void ShowDialog(DialogState dialogState);
    void HideDialog();
    bool Active() const;
    void SetActive(bool value);
    void Init();
    bool OnEventCallback(EventType evtType, const std::string& name, const std::any& evtData);
    static void SendEvent(UIBase& dialog, EventType evtType, const std::string& name,
                          const std::any& evtData);
    void Destroy();

    void SetModifier(DelegateModifier modifier) { mBaseModifier = std::move(modifier); }
    void SetEventHandler(DelegateEventHandler handler) { mEventHandler = std::move(handler); }
    void AddEventHandler(EventType evtType, const std::string& name, DelegateEventHandlerLite handler);
    void RemoveEventHandler(EventType evtType, const std::optional<std::string>& name);
    void ClearEventHandler() { mEventHandlerDict.clear(); }

    // None for a path outside the table; an empty record for no name.
    std::optional<InteractorData> GetInteractorData(const std::optional<std::string>& name) const;
    template <class T> T* GetInteractor(const std::string& name) const {
        auto data = GetInteractorData(name);
        return data ? data->Get<T>() : nullptr;
    }
    // The control's object, or null.
    Engine::GameObject* GetControlObject(const std::string& name) const;
    Engine::GameObject* GetSceneObject() const { return mBaseSceneObject.Get(); }
    DialogState CurrentSubDialog() const { return currentSubDialog; }
    const DialogTable& SubDialogs() const { return mDictDialog; }

    // Activates the object and every inactive ancestor until it is active in the hierarchy.
    static void SetActiveInHierarchy(Engine::GameObject* go);

private:
    UIBase() = default;
    void AddEventListener();

    Engine::Ref<Engine::GameObject> mBaseSceneObject;
    DialogState currentSubDialog = DialogState::NONE;
    DialogTable mDictDialog;
    DisplaySetTable mDictDisplaySet;
    std::set<std::string> mAllChangeSet;
    InteractorTypeTable mDictInteractorType;
    std::vector<std::pair<std::string, InteractorData>> mDictInteractor;
    DelegateEventHandler mEventHandler;
    std::map<EventSource, DelegateEventHandlerLite> mEventHandlerDict;
    DelegateModifier mBaseModifier;
    std::weak_ptr<UIBase> self;
};

} // namespace RillSDK
