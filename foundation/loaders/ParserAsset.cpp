/*
 * Opens bundle files and shares them between parsers through a static cache keyed by relative
 * path. Create builds a parser and starts it; Start resolves the full path, then joins a cached
 * entry or opens the file, at once or through a request that WaitFor polls. Both ways end in
 * Finish, which publishes the bundle. Each successful use is counted in the entry, and
 * UnloadBundle counts down and closes the bundle at zero.
 */
#include "foundation/loaders/ParserAsset.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/QResourceModule.h"

#include <algorithm>
#include <stdexcept>

namespace Quern {

namespace {

// An asynchronous entry may have only its request filled in, so a finished request is asked too.
// Null while the request is still running.
Engine::AssetBundle* BundleOf(const ParserAsset::BundleItem& item) {
    if (Engine::AssetBundle* b = item.bundle.Get()) {
        return b;
    }
    return item.bundleReq && item.bundleReq->IsDone() ? item.bundleReq->GetAssetBundle() : nullptr;
}

void CloseWithObjects(Engine::AssetBundle* bundle) {
    if (bundle != nullptr) {
        bundle->Unload(true);
    }
}

} // namespace

ParserAsset::ParserAsset(std::string_view relativePath, LoaderMode mode)
    : effectiveMode(ForceSyncMode ? LoaderMode::Sync : mode), bundlePath(relativePath),
      loadStartTime(Engine::Time::RealtimeSinceStartup()) {}

// Starting is a separate step because shared_from_this, which WaitFor needs, does not work inside
// the constructor.
std::shared_ptr<ParserAsset> ParserAsset::Create(std::string_view relativePath, LoaderMode mode) {
    auto parser = std::make_shared<ParserAsset>(relativePath, mode);
    parser->Start(mode);
    return parser;
}

void ParserAsset::Start(LoaderMode requested) {
    bundleFullPath = GetResourceFullPath(bundlePath, effectiveMode);
    if (bundleFullPath.empty()) {
        Finish(nullptr);
        return;
    }
    auto found = bundleCache.find(bundlePath);
    if (found != bundleCache.end()) {
        BundleItem& item = found->second;
        // The reference count is kept when the file has moved, since earlier parsers still release
        // the entry under the same relative path.
        if (item.fullPathLower != Engine::AssetPath::Lower(bundleFullPath)) {
            // The file moved (a patch put a copy into the document folder): close the old one.
            CloseWithObjects(BundleOf(item));
            item.bundle.Reset();
            item.bundleReq.reset();
            item.fullPathLower = Engine::AssetPath::Lower(bundleFullPath);
        }
        if (!item.bundle) {
            // A second asynchronous parser shares the running request instead of opening the file
            // twice. It is counted before it waits: two parsers make a count of 2, and the bundle
            // closes after both have released it.
            if (item.bundleReq && !item.bundleReq->IsDone() && requested == LoaderMode::Async) {
                ++item.refCount;
                WaitFor(item.bundleReq);
                return;
            }
            // WaitFor does not write the bundle into the entry, so the next parser takes it from
            // the finished request here.
            if (item.bundleReq && item.bundleReq->IsDone() && item.bundleReq->GetAssetBundle() != nullptr) {
                item.bundle = item.bundleReq->GetAssetBundle();
            } else {
                // Also reached by a synchronous parser while a request is running. The bundle
                // stored here is then picked up by the parsers still waiting on that request.
                item.bundle = Engine::AssetBundle::LoadFromFile(bundleFullPath);
            }
        }
        ++item.refCount;
        Finish(item.bundle.Get());
        return;
    }
    switch (requested) {
    case LoaderMode::Async: {
        CreateRequest = Engine::AssetBundle::LoadFromFileAsync(bundleFullPath);
        // The entry is stored before the request is done, so that parsers started in the meantime
        // find it.
        bundleCache[bundlePath] = {.refCount = 1,
                                   .path = bundlePath,
                                   .fullPathLower = Engine::AssetPath::Lower(bundleFullPath),
                                   .bundle = {},
                                   .bundleReq = CreateRequest};
        WaitFor(CreateRequest);
        return;
    }
    case LoaderMode::Sync: {
        Engine::AssetBundle* opened = Engine::AssetBundle::LoadFromFile(bundleFullPath);
        bundleCache[bundlePath] = {.refCount = 1,
                                   .path = bundlePath,
                                   .fullPathLower = Engine::AssetPath::Lower(bundleFullPath),
                                   .bundle = opened,
                                   .bundleReq = {}};
        Finish(opened);
        return;
    }
    }
    throw std::runtime_error("Error LoaderMode: " + std::to_string(static_cast<int>(requested)));
}

void ParserAsset::WaitFor(std::shared_ptr<Engine::AssetBundleCreateRequest> request) {
    auto self = shared_from_this();
    // The routine takes its pointers as parameters, which are copied into the coroutine frame.
    // Lambda captures would be gone once this function returns, while the routine goes on running
    // over later frames.
    auto routine = [](std::shared_ptr<ParserAsset> parser,
                      std::shared_ptr<Engine::AssetBundleCreateRequest> req) -> Engine::Routine {
        // Looked up afresh each time, since the entry may be erased or replaced between two
        // frames.
        auto item = [&]() -> BundleItem* {
            auto it = bundleCache.find(parser->bundlePath);
            return it == bundleCache.end() ? nullptr : &it->second;
        };
        // Ends early when a synchronous parser has put an opened bundle into the entry.
        while ((item() == nullptr || !item()->bundle) && !req->IsDone()) {
            co_await Engine::NextFrame{};
        }
        BundleItem* current = item();
        // The entry's bundle is preferred to the request's, so that the parsers of one path share
        // the same bundle.
        parser->Finish(current != nullptr && current->bundle ? current->bundle.Get() : req->GetAssetBundle());
    };
    QResourceModule::CreateQResourceModule().StartRoutine(routine(std::move(self), std::move(request)));
}

void ParserAsset::Finish(Engine::AssetBundle* result) {
    bundle = result;
    isFinished = true;
    // Disposal may come while the file is still opening. The bundle that arrives afterwards is
    // released straight away.
    if (isDisposed) {
        UnloadBundle();
    }
}

// A parser that joined another's request has no request of its own and reports 0 until its bundle
// is there.
float ParserAsset::Progress() const {
    if (bundle) {
        return 1;
    }
    return CreateRequest ? CreateRequest->Progress() : 0;
}

std::string ParserAsset::GetResourceFullPath(std::string_view relativePath, LoaderMode mode) {
    std::string answer;
    if (LoaderAsset::HasCachedDocDir()) {
        answer = LoaderAsset::GetDocDirFile(relativePath);
    } else {
        // The return value is not needed, because a failed lookup leaves the answer empty.
        QResourceModule::GetResourceFullPath(relativePath, mode == LoaderMode::Async, answer);
    }
    if (answer.empty()) {
        // The package's copy, unchecked. The desktop package keeps the platform folder's case, so its
        // bundle folder is used there; on Android the package's asset folder joined with the relative path.
        if (Engine::Application::Platform() == Engine::RuntimePlatform::Android) {
            answer = Engine::Application::DataPath() + "!/assets/" + QResourceModule::BundlesPathRelative() +
                     std::string(relativePath);
        } else {
            answer = QResourceModule::BundlesPathWithoutFileProtocol() + std::string(relativePath);
        }
    }
    return answer;
}

void ParserAsset::UnloadBundle() {
    // Nothing has been obtained yet, or it was already released, so the count must not change.
    if (!bundle && !CreateRequest) {
        return;
    }
    auto found = bundleCache.find(bundlePath);
    if (found != bundleCache.end()) {
        if (found->second.refCount > 0) {
            --found->second.refCount;
        }
        if (found->second.refCount == 0) {
            // The bundle is read before the entry is erased, as erasing destroys the item it is
            // read from.
            Engine::AssetBundle* open = BundleOf(found->second);
            bundleCache.erase(found);
            CloseWithObjects(open);
        }
    } else {
        // The entry can be gone already: if the sole parser is disposed during its request, the
        // count drops to 0 and the entry is erased, then Finish brings the bundle here to be
        // closed directly.
        CloseWithObjects(
            bundle ? bundle.Get()
                   : (CreateRequest && CreateRequest->IsDone() ? CreateRequest->GetAssetBundle() : nullptr));
    }
    bundle.Reset();
    CreateRequest.reset();
}

// Closes the bundle without its loaded objects and opens it again at a freshly resolved path. The
// entry gets the new bundle and path too, or the next Start could take the file for moved. The
// count stays, as the users are the same.
void ParserAsset::ReloadBundle() {
    Engine::AssetBundle* open = bundle.Get();
    if (open == nullptr) {
        return;
    }
    open->Unload(false);
    bundleFullPath = GetResourceFullPath(bundlePath, effectiveMode);
    bundle = Engine::AssetBundle::LoadFromFile(bundleFullPath);
    if (auto found = bundleCache.find(bundlePath); found != bundleCache.end()) {
        found->second.bundle = bundle;
        found->second.fullPathLower = Engine::AssetPath::Lower(bundleFullPath);
    }
}

void ParserAsset::Dispose() {
    UnloadBundle();
    // Remembered so that a bundle arriving later is released by Finish.
    isDisposed = true;
}

void ParserAsset::ResetForTests() {
    // Drops the entries without closing their bundles.
    bundleCache.clear();
    ForceSyncMode = false;
}

} // namespace Quern
