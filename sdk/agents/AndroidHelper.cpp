/*
 * Opens Java classes on first need and reuses the handles. JavaPlayerClass lets a Java exception
 * reach its caller, and so does CurrentActivity through it, whereas Open logs the exception and
 * returns null.
 */
#include "sdk/agents/AndroidHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaException.h"
#include "sdk/channel/PylonDefine.h"

namespace RillSDK {

Engine::AndroidJavaClass& AndroidHelper::JavaPlayerClass() {
    if (!mJavaPlayerClass)
        mJavaPlayerClass.emplace(PylonDefine::JAVA_PLAYER_CLASS);
    return *mJavaPlayerClass;
}

Engine::AndroidJavaObject AndroidHelper::CurrentActivity() {
    return JavaPlayerClass().GetStatic<Engine::AndroidJavaObject>("currentActivity");
}

Engine::AndroidJavaClass* AndroidHelper::Open(std::optional<Engine::AndroidJavaClass>& handle,
                                              std::string_view name) {
    if (!handle) {
        try {
            // A failed emplace leaves the optional empty, so the next call tries again.
            handle.emplace(name);
        } catch (const Engine::JavaException& e) {
            Engine::Log::Error("cannot open java class " + std::string(name) + ": " + e.what());
            return nullptr;
        }
    }
    return &*handle;
}

} // namespace RillSDK
