/*
 * Copies a text asset into a string during a synchronous load, so the text outlives the loader.
 */
#include "foundation/loaders/PackageText.h"

#include "engine/assets/TextAsset.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/QResourceModule.h"

namespace Quern {

std::optional<std::string> PackageText::Read(std::string_view url) {
    std::optional<std::string> text;
    // An empty asset yields an empty string, whereas a failed load leaves no value.
    auto loader = QResourceModule::LoadBundle(url, [&](bool ok, LoaderBase& l) {
        if (const auto* asset = ok ? l.ResultAs<Engine::TextAsset>() : nullptr) {
            text = asset->Text();
        }
    });
    loader->ForceDispose();
    return text;
}

} // namespace Quern
