/*
 * Keeps one process-wide map from class name to an immutable, shared class definition, guarded by
 * a mutex, and a separate per-thread count of local frames. Lookups hand out shared ownership, so
 * a definition stays alive for its holders after it is replaced or cleared. Frame calls touch just
 * the calling thread's counter and need no lock.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaException.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>> classes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

thread_local int localFrameDepth = 0;

} // namespace

void JavaBridge::RegisterClass(std::string name, JavaClassDefinition definition) {
    // Built before the lock is taken, so the allocation does not hold up other threads.
    auto shared = std::make_shared<const JavaClassDefinition>(std::move(definition));
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.classes.insert_or_assign(std::move(name), std::move(shared));
}

std::shared_ptr<const JavaClassDefinition> JavaBridge::FindClass(std::string_view name) {
    // Checked before the registry, so off Android even a registered name fails.
    if (Application::Platform() != RuntimePlatform::Android)
        throw JavaException("java class not available on this platform: " + std::string(name));
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.classes.find(name);
    if (found == registry.classes.end())
        throw JavaException("java class not found: " + std::string(name));
    return found->second;
}

void JavaBridge::PushLocalFrame(int capacity) {
    if (capacity < 0)
        throw JavaException("java local frame capacity is negative: " + std::to_string(capacity));
    // The capacity is validated but not kept; only the depth changes.
    ++localFrameDepth;
}

void JavaBridge::PopLocalFrame() {
    if (localFrameDepth == 0)
        throw JavaException("java local frame popped without a matching push");
    --localFrameDepth;
}

int JavaBridge::LocalFrameDepth() {
    return localFrameDepth;
}

void JavaBridge::ResetForTests() {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        registry.classes.clear();
    }
    localFrameDepth = 0;
}

} // namespace Engine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Engine::JavaBridge", [] { Engine::JavaBridge::ResetForTests(); });

} // namespace
