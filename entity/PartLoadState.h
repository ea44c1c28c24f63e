#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/LoaderMode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quern::Entity {

// One named part of a model: its template's loader and the objects it owns on the model (its clone and the
// skinned pieces taken out of it; before its own clone arrives, the objects of the part it replaces).
class PartLoadState : public std::enable_shared_from_this<PartLoadState> {
public:
    using Callback = std::function<void(const std::string&)>;

    PartLoadState(std::string partPath, Callback callback);
    ~PartLoadState();

    // Requests the template; `onDone` hears the answer of the loader this state still holds.
    void LoadPart(LoaderMode mode, LoaderDelgate onDone);
    // Destroys every object still there, disabling its renderer first with `hide`.
    void DestroyNodes(bool hide);
    // Takes over the old part's objects and hands back its loader (the old part keeps neither).
    std::shared_ptr<LoaderBase> EmplaceFrom(PartLoadState& old);
    void DoDispose();

    std::string PartPath;
    std::shared_ptr<LoaderBase> Loader;
    bool IsLoaded = false;
    std::vector<Engine::Ref<Engine::GameObject>> NodeList;
    Callback LoadCallback;
    bool isDisposed = false;
};

} // namespace Quern::Entity
