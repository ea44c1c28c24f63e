/*
 * Reads one whole file into shared bytes, from the document folder or the application package, as
 * the path lookup decides. The routine never suspends, so the load is finished when its body ends,
 * and both success and failure pass through OnFinish.
 */
#include "foundation/loaders/LoaderBytes.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/loaders/QResourceModule.h"

#include <fstream>

namespace Quern {

namespace {

// An existing empty file gives an empty vector, which counts as a success; only a file that can't
// be opened gives none.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

Engine::Routine LoaderBytes::CoLoad() {
    auto keep = shared_from_this();
    std::string path;
    std::optional<std::vector<std::uint8_t>> content;
    switch (QResourceModule::GetResourceFullPath(Url, false, path)) {
    case QResourceModule::GetResourceFullPathType::InDocument:
        content = ReadFile(path);
        break;
    case QResourceModule::GetResourceFullPathType::InApp:
        try {
            // On Android the packaged assets lie inside the application archive, where a file
            // stream cannot open them.
            if (Engine::Application::Platform() == Engine::RuntimePlatform::Android) {
                content = QResourceModule::LoadSyncFromStreamingAssets(
                    QResourceModule::BundlesPathRelative() + Url);
            } else {
                // The desktop package keeps the platform folder's case, so read the file the lookup found.
                content = ReadFile(path);
                if (!content) {
                    content = ReadFile(Engine::Application::DataPath() + "/" + Url);
                }
            }
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
        }
        break;
    case QResourceModule::GetResourceFullPathType::Invalid:
        break;
    }
    if (content) {
        // The member shares the bytes with the result, so Bytes() still works after DoDispose has
        // cleared ResultObject.
        bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*content));
        OnFinish(bytes);
    } else {
        OnFinish({});
    }
    co_return;
}

} // namespace Quern
