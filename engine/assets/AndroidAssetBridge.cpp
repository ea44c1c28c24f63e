/*
 * Serves asset queries from Java by looking inside the application's package zip. Register
 * installs three static methods that check their arguments, then call Exists or Read, which map
 * the path to a zip entry. The archive is opened anew on each call, so no handle is kept between
 * calls.
 */
#include "engine/assets/AndroidAssetBridge.h"

#include "engine/assets/ZipArchive.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaException.h"

namespace Engine {

namespace {

std::string EntryOf(std::string_view assetPath) {
    // Zip entry names carry no leading slash: "/ui/a.txt" and "ui/a.txt" both become
    // "assets/ui/a.txt".
    while (assetPath.starts_with('/')) {
        assetPath.remove_prefix(1);
    }
    return "assets/" + std::string(assetPath);
}

std::string PathArgument(std::span<const JavaValue> args, std::string_view method) {
    // Checks the count before touching args[0], so an empty argument list throws instead of
    // reading past the span.
    if (args.size() != 1 || !std::holds_alternative<std::string>(args[0])) {
        throw JavaException("java " + std::string(AndroidAssetBridge::kClassName) + "." +
                            std::string(method) + " expects one String argument");
    }
    return std::get<std::string>(args[0]);
}

} // namespace

bool AndroidAssetBridge::Exists(std::string_view assetPath) {
    auto package = ZipArchive::OpenFile(Application::DataPath());
    // A package that cannot be opened counts as the asset not existing.
    return package && package->Contains(EntryOf(assetPath));
}

std::optional<std::vector<std::uint8_t>> AndroidAssetBridge::Read(std::string_view assetPath) {
    auto package = ZipArchive::OpenFile(Application::DataPath());
    if (!package) {
        return std::nullopt;
    }
    return package->Read(EntryOf(assetPath));
}

void AndroidAssetBridge::Register() {
    JavaClassDefinition helper;
    helper.staticMethods["isAssetExists"] = [](std::span<const JavaValue> args) -> JavaValue {
        return Exists(PathArgument(args, "isAssetExists"));
    };
    helper.staticMethods["getAssetBytes"] = [](std::span<const JavaValue> args) -> JavaValue {
        if (auto bytes = Read(PathArgument(args, "getAssetBytes"))) {
            return std::move(*bytes);
        }
        // An asset that cannot be read is returned as the empty JavaValue, which keeps it distinct
        // from an empty file.
        return std::monostate{};
    };
    helper.staticMethods["getAssetString"] = [](std::span<const JavaValue> args) -> JavaValue {
        if (auto bytes = Read(PathArgument(args, "getAssetString"))) {
            // The bytes are copied as they are, with no change of encoding.
            return std::string(bytes->begin(), bytes->end());
        }
        return std::monostate{};
    };
    JavaBridge::RegisterClass(std::string(kClassName), std::move(helper));
}

} // namespace Engine
