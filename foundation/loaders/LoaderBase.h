#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/loaders/LoaderMode.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Quern {

class LoaderBase;
class LoaderFactory;

// Completion callback: whether the loader has a result, and the loader.
using LoaderDelgate = std::function<void(bool isOk, LoaderBase& loader)>;

// A reference-counted load of one thing by relative url, handed out and pooled by LoaderFactory.
// The result is an engine object held by handle (Engine::Ref<Engine::Object>) or a kind's own value.
class LoaderBase : public std::enable_shared_from_this<LoaderBase> {
public:
    virtual ~LoaderBase();

    Engine::Event<const std::string&> SetDescEvent;
    Engine::Event<> DisposeEvent;
    float InitTiming = -1;
    float FinishTiming = -1;
    std::any ResultObject;
    bool IsLoadStarted = false;
    bool IsCompleted = false;
    bool IsDisposed = false;
    bool IsError = false;
    std::string Url;
    int RefCount = 0;
    bool IsForceNew = false;
    bool IsReadyDisposed = false;
    float LastUsedTime = -1;

    virtual void Init(std::shared_ptr<LoaderFactory> factory, std::string_view url, LoaderMode mode);
    virtual void Load();
    virtual void OnFinish(std::any resultObj);
    void AddCallback(LoaderDelgate callback);
    void Acitve();
    // True when this release brought the count to zero.
    virtual bool Release();
    void Dispose();
    void ForceDispose();
    void OnApplicationQuit() { isQuitApplication = true; }

    // A copy of the result (a template or scene object), destroyed with the loader; null without one.
    Engine::GameObject* GetClone(Engine::Transform* parent = nullptr);

    bool IsLoadModeSync() const { return mode == LoaderMode::Sync; }
    LoaderMode Mode() const { return mode; }
    // The result is there: not an empty value and not a destroyed engine object.
    bool HasResult() const;
    bool IsSuccess() const { return !IsError && HasResult() && !IsReadyDisposed; }
    const std::any& AsyncResult() const { return ResultObject; }
    const std::string& Desc() const { return desc; }
    void SetDesc(std::string_view value);
    float FinishUsedTime() const { return IsCompleted ? FinishTiming - InitTiming : -1; }
    virtual float Progress() const { return progress; }
    virtual void SetProgress(float value) { progress = value; }
    std::shared_ptr<LoaderFactory> Factory() const { return factory.lock(); }

    // The result as an engine object of type T, or null.
    template <class T> T* ResultAs() const {
        if (const auto* ref = std::any_cast<Engine::Ref<Engine::Object>>(&ResultObject)) {
            return dynamic_cast<T*>(ref->Get());
        }
        return nullptr;
    }

protected:
    // The kind's loading routine; the base one ends at once without finishing.
    virtual Engine::Routine CoLoad();
    virtual void DoDispose() { ResultObject.reset(); }

    static std::any ObjectResult(Engine::Object* obj) {
        return obj != nullptr ? std::any(Engine::Ref<Engine::Object>(obj)) : std::any();
    }

    std::weak_ptr<LoaderFactory> factory;
    LoaderMode mode = LoaderMode::Async;
    float progress = 0;
    Engine::RoutineHandle loadRoutine;

private:
    std::string desc;
    std::vector<LoaderDelgate> finishedCallbacks;
    std::vector<Engine::Ref<Engine::GameObject>> clones;
    bool isQuitApplication = false;
};

} // namespace Quern
