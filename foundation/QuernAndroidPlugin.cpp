/*
 * Forwards asset queries to static methods of one Java class, through a handle that every query
 * shares. Each query goes through AndroidHelper, which opens the handle on first use, so callers
 * need no setup call. The reset hook registered at the end drops the handle, and the next query
 * then opens a new one.
 */
#include "foundation/QuernAndroidPlugin.h"

#include "engine/assets/AndroidAssetBridge.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/JavaException.h"

#include <stdexcept>

namespace Quern {

Engine::AndroidJavaClass& QuernAndroidPlugin::AndroidHelper() {
    if (!helper) {
        try {
            helper = std::make_unique<Engine::AndroidJavaClass>(Engine::AndroidAssetBridge::kClassName);
        } catch (const Engine::JavaException&) {
            // This throws and never returns, so the dereference below is reached only with a
            // handle in place. After a failure the pointer is still null and the next call tries
            // again.
            ErrorNotSupport();
        }
    }
    return *helper;
}

bool QuernAndroidPlugin::IsAssetExists(std::string_view path) {
    return AndroidHelper().CallStatic<bool>("isAssetExists", path);
}

std::string QuernAndroidPlugin::GetAssetString(std::string_view path) {
    return AndroidHelper().CallStatic<std::string>("getAssetString", path);
}

std::vector<std::uint8_t> QuernAndroidPlugin::GetAssetBytes(std::string_view path) {
    return AndroidHelper().CallStatic<std::vector<std::uint8_t>>("getAssetBytes", path);
}

void QuernAndroidPlugin::ErrorNotSupport() {
    throw std::runtime_error("the Android helper library is missing: no Java class " +
                             std::string(Engine::AndroidAssetBridge::kClassName));
}

void QuernAndroidPlugin::ResetForTests() {
    helper.reset();
}

} // namespace Quern

namespace {

// The constant exists for its initializer, which registers the hook during static initialization
// without any explicit call.
const bool resetRegistered = Engine::ResetRegistry::Add("Quern::QuernAndroidPlugin",
                                                        [] { Quern::QuernAndroidPlugin::ResetForTests(); });

} // namespace
