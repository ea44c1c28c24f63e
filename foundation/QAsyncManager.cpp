/*
 * Keeps one manager component on a lasting object, which runs queued calls on the main thread and
 * owns the worker threads. Other threads only append to the queue under its mutex, and Update
 * takes the whole queue once per frame. Each worker receives a stop token that StopRequested()
 * reads, and destruction or quitting requests a stop and joins all workers.
 */
#include "foundation/QAsyncManager.h"

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

namespace Quern {

namespace {

// One token per thread, set as a worker starts. On other threads it stays default-made, with no
// stop state, so StopRequested() gives false there.
thread_local std::stop_token workerStop;

} // namespace

QAsyncManager* QAsyncManager::Instance() {
    if (IsApplicationQuited() || Engine::Application::IsQuitting()) {
        return nullptr;
    }
    if (QAsyncManager* cached = _instance.Get()) {
        return cached;
    }
    Engine::GameObject* go = Engine::GameObject::Find("[AsyncManager]");
    if (go == nullptr) {
        go = &Engine::GameObject::Create("[AsyncManager]");
        Engine::SceneManager::DontDestroyOnLoad(*go);
    }
    QAsyncManager& manager = go->GetOrAddComponent<QAsyncManager>();
    _instance = &manager;
    return &manager;
}

void QAsyncManager::AddMainThreadCall(std::function<void()> action) {
    std::lock_guard lock(callsMutex);
    _mainThreadCallbacks.push_back(std::move(action));
}

bool QAsyncManager::StopRequested() {
    return workerStop.stop_requested();
}

int QAsyncManager::StartThread(std::function<void()> work) {
    int id = nextThreadId++;
    _threads.emplace(id, std::jthread([work = std::move(work)](std::stop_token stop) {
                         workerStop = std::move(stop);
                         work();
                     }));
    return id;
}

void QAsyncManager::JoinThread(int id) {
    // Erasing destroys the jthread, which requests a stop and blocks until the thread ends. An
    // unknown id does nothing.
    _threads.erase(id);
}

void QAsyncManager::StopAllThreads() {
    // All workers are asked to stop before the first join, so they wind down together rather than
    // one after another.
    for (auto& [id, thread] : _threads) {
        thread.request_stop();
    }
    _threads.clear();
}

void QAsyncManager::Update() {
    RunMainThreadCalls();
}

void QAsyncManager::RunMainThreadCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(callsMutex);
        // The calls run outside the lock, so one of them may queue another without deadlocking;
        // that one waits for the next pass.
        calls.swap(_mainThreadCallbacks);
    }
    for (auto& call : calls) {
        try {
            if (call) {
                call();
            }
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        } catch (...) {
            Engine::Log::Error("main-thread call failed");
        }
    }
}

void QAsyncManager::OnDestroy() {
    // The base raises the destroy events first, so handlers run before the workers are joined.
    QBehaviour::OnDestroy();
    StopAllThreads();
}

void QAsyncManager::OnApplicationQuit() {
    QBehaviour::OnApplicationQuit();
    StopAllThreads();
}

void QAsyncManager::ResetForTests() {
    _instance = nullptr;
    std::lock_guard lock(callsMutex);
    _mainThreadCallbacks.clear();
}

} // namespace Quern

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Quern::QAsyncManager", [] { Quern::QAsyncManager::ResetForTests(); });

} // namespace
