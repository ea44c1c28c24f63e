/*
 * Carries one load from request to disposal. Init sets the target, Load checks the url and starts
 * the kind's CoLoad, and that routine must end in OnFinish, which stores the result and runs the
 * waiting callbacks. Acitve and Release keep the use count, and a loader that drops to zero is
 * only marked until the factory disposes it or someone takes it up again. Disposing an unfinished
 * loader puts off freeing the result until the load ends.
 */
#include "foundation/loaders/LoaderBase.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/loaders/ContentUrl.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"

namespace Quern {

LoaderBase::~LoaderBase() = default;

void LoaderBase::Init(std::shared_ptr<LoaderFactory> f, std::string_view url, LoaderMode m) {
    factory = f;
    mode = m;
    Url = url;
    ResultObject.reset();
    IsReadyDisposed = false;
    IsError = false;
    IsCompleted = false;
    progress = 0;
    clones.clear();
}

void LoaderBase::Load() {
    if (IsLoadStarted) {
        return;
    }
    IsLoadStarted = true;
    InitTiming = Engine::Time::RealtimeSinceStartup();
    // A refused url completes inside this call with an empty result, so no routine starts and
    // callers see an ordinary failed load.
    if (std::string error = ContentUrl::Check(Url); !error.empty()) {
        Engine::Log::Error(error);
        OnFinish({});
        return;
    }
    loadRoutine = QResourceModule::CreateQResourceModule().StartRoutine(CoLoad());
}

Engine::Routine LoaderBase::CoLoad() {
    co_return;
}

bool LoaderBase::HasResult() const {
    if (!ResultObject.has_value()) {
        return false;
    }
    if (const auto* ref = std::any_cast<Engine::Ref<Engine::Object>>(&ResultObject)) {
        return static_cast<bool>(*ref);
    }
    return true;
}

void LoaderBase::OnFinish(std::any resultObj) {
    // A callback may drop the last outside reference; this keeps the object alive to the end of
    // the method.
    auto keep = shared_from_this();
    ResultObject = std::move(resultObj);
    FinishTiming = Engine::Time::RealtimeSinceStartup();
    progress = 1;
    IsError = !HasResult() || IsReadyDisposed;
    IsCompleted = true;
    std::vector<LoaderDelgate> batch;
    // The callbacks run from a separate list, since one of them may call Release, which clears the
    // member list.
    batch.swap(finishedCallbacks);
    for (auto& callback : batch) {
        // A throwing callback is reported; the rest of the batch still runs.
        try {
            callback(!IsError && HasResult() && !IsReadyDisposed, *this);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        } catch (...) {
            Engine::Log::Error("unknown exception in a loader callback for " + Url);
        }
    }
    batch.clear();
    // Covers a Dispose made before completion. If a callback disposes the loader, DoDispose has
    // already run by now, so overrides must bear a second call.
    if (IsDisposed) {
        DoDispose();
    }
}

// On a completed loader the callback runs inside this call, and its exceptions reach the caller,
// unlike those caught in OnFinish.
void LoaderBase::AddCallback(LoaderDelgate callback) {
    if (!callback) {
        return;
    }
    if (IsCompleted) {
        callback(!IsError && HasResult() && !IsReadyDisposed, *this);
        return;
    }
    finishedCallbacks.push_back(std::move(callback));
}

// Taking the loader off the unused list stops the collector from disposing it while it is in use
// again.
void LoaderBase::Acitve() {
    ++RefCount;
    if (auto f = factory.lock()) {
        f->UnUsesLoaders.erase(shared_from_this());
    }
    IsReadyDisposed = false;
}

bool LoaderBase::Release() {
    --RefCount;
    if (RefCount > 0) {
        return false;
    }
    // Already marked as unused, so a surplus release does not report zero a second time.
    if (IsReadyDisposed) {
        return false;
    }
    if (RefCount < 0) {
        RefCount = 0;
    }
    IsReadyDisposed = true;
    finishedCallbacks.clear();
    return true;
}

void LoaderBase::Dispose() {
    auto keep = shared_from_this();
    DisposeEvent.Invoke();
    // Copies go in reverse order of creation; those destroyed elsewhere give null and are skipped.
    for (auto it = clones.rbegin(); it != clones.rend(); ++it) {
        if (Engine::GameObject* go = it->Get()) {
            Engine::Object::Destroy(go);
        }
    }
    clones.clear();
    if (IsCompleted) {
        DoDispose();
    }
    IsDisposed = true;
}

// Disposes whatever the use count is, but does nothing once the application is quitting.
void LoaderBase::ForceDispose() {
    if (isQuitApplication) {
        return;
    }
    finishedCallbacks.clear();
    Dispose();
}

Engine::GameObject* LoaderBase::GetClone(Engine::Transform* parent) {
    Engine::GameObject* copy = nullptr;
    if (const auto* tmpl = ResultAs<Engine::Template>()) {
        copy = &tmpl->Instantiate(parent);
    } else if (const auto* go = ResultAs<Engine::GameObject>()) {
        copy = &Engine::Template::Instantiate(*go, parent);
    }
    if (copy != nullptr) {
        clones.emplace_back(copy);
    }
    return copy;
}

void LoaderBase::SetDesc(std::string_view value) {
    desc = value;
    SetDescEvent.Invoke(desc);
}

} // namespace Quern
