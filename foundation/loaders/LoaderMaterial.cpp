/*
 * Builds a material in stages: CoLoad loads the description asset through a LoaderFile and parses
 * it, then BuildMaterial finds a shader, creates the material and applies the listed properties in
 * order. BuildMaterial reports failure through buildFailed, which CoLoad turns into an empty
 * result. The description's loader is released once building ends, but the texture loaders stay in
 * textureLoaders until DoDispose, because the material goes on using their textures.
 */
#include "foundation/loaders/LoaderMaterial.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/Shader.h"
#include "engine/core/Log.h"
#include "foundation/QTool.h"
#include "foundation/QuernExtensions.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderShader.h"
#include "foundation/loaders/LoaderTexture.h"
#include "foundation/loaders/SerializeMaterial.h"

#include <array>

namespace Quern {

namespace {

// Keeps empty parts, so the count is the number of separators plus one: "1,2," gives "1", "2" and
// "", and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Searches on from the point of each erasure, so a match formed across the join can remain: taking
// "ab" out of "aabb" leaves "ab". The text to remove must not be empty, since an empty match would
// never advance.
std::string RemoveAll(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
    return text;
}

// Four numbers separated by ','; throws on another count or a malformed number.
std::array<float, 4> FourNumbers(std::string_view text) {
    const auto parts = Split(text, ',');
    if (parts.size() != 4) {
        throw std::invalid_argument("expected four numbers in '" + std::string(text) + "'");
    }
    std::array<float, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        // A blank part still counts towards the four, as in "1,,0,1", so it is rejected here
        // before it reaches ToFloat.
        if (parts[i].find_first_not_of(" \t") == std::string::npos) {
            throw std::invalid_argument("empty number in '" + std::string(text) + "'");
        }
        out[i] = QuernExtensions::ToFloat(parts[i]);
    }
    return out;
}

} // namespace

// Clears the list so that it holds only the textures of the coming load.
void LoaderMaterial::Init(std::shared_ptr<LoaderFactory> f, std::string_view url, LoaderMode m) {
    LoaderBase::Init(std::move(f), url, m);
    textureLoaders.clear();
}

Engine::Routine LoaderMaterial::CoLoad() {
    auto keep = shared_from_this();
    loaderFile = LoaderFactory::LoadFile(Url, mode);
    // The body runs before the test, so this suspends at least once even when the file loader is
    // already complete, in Sync mode too.
    do {
        progress = loaderFile->Progress();
        co_await Engine::NextFrame{};
    } while (!loaderFile->IsCompleted);
    std::shared_ptr<SerializeMaterial> description;
    if (const auto* asset = loaderFile->ResultAs<Engine::DataAsset>()) {
        if (auto parsed = SerializeMaterial::From(*asset)) {
            description = std::make_shared<SerializeMaterial>(std::move(*parsed));
        }
    }
    // Covers both a failed file load, which leaves no DataAsset, and an asset that From cannot
    // parse.
    if (!description) {
        Engine::Log::Error("material description missing or unreadable: " + Url);
        LoaderFactory::ReleaseLoader(loaderFile, false);
        loaderFile.reset();
        OnFinish({});
        co_return;
    }
    co_await BuildMaterial(description);
    LoaderFactory::ReleaseLoader(loaderFile, false);
    loaderFile.reset();
    // A failed build may already have created the material; it is then withheld from the result
    // but still destroyed by DoDispose.
    OnFinish(buildFailed ? std::any() : ObjectResult(material.get()));
}

Engine::Routine LoaderMaterial::BuildMaterial(std::shared_ptr<SerializeMaterial> description) {
    auto keep = shared_from_this();
    SetDesc(description->ShaderName);
    // The shader, like the textures below, is requested as Async whatever the mode of this loader.
    auto shaderLoader = LoaderFactory::LoadShader(description->ShaderPath, LoaderMode::Async);
    while (!shaderLoader->IsCompleted) {
        co_await Engine::NextFrame{};
    }
    Engine::Shader* shader = shaderLoader->ShaderAsset();
    if (shader == nullptr) {
        shader = QTool::FindShader(description->ShaderName);
    }
    if (shader == nullptr) {
        shader = QTool::FindShader("Diffuse");
    }
    if (shader == nullptr) {
        Engine::Log::Error("no shader for material " + Url);
        // The routine returns no value, so this flag is how CoLoad learns of the failure.
        buildFailed = true;
        co_return;
    }
    material = std::make_shared<Engine::Material>(shader);
    material->SetName(description->MaterialName);
    using Type = SerializeMaterialProperty::ShaderType;
    for (const SerializeMaterialProperty& prop : description->Props) {
        try {
            switch (prop.Type) {
            case Type::Texture: {
                // The value is a path alone or a path with tiling and offset: "a/b|2|2|0|0.5"
                // gives path "a/b", tiling {2, 2} and offset {0, 0.5}. A path alone keeps tiling
                // {1, 1} and offset {0, 0}.
                const auto parts = Split(prop.PropValue, '|');
                if (parts.size() != 1 && parts.size() != 5) {
                    throw std::invalid_argument("texture value needs one or five parts: '" + prop.PropValue +
                                                "'");
                }
                std::array<float, 2> tiling{1, 1};
                std::array<float, 2> offset{0, 0};
                if (parts.size() == 5) {
                    tiling = {QuernExtensions::ToFloat(parts[1]), QuernExtensions::ToFloat(parts[2])};
                    offset = {QuernExtensions::ToFloat(parts[3]), QuernExtensions::ToFloat(parts[4])};
                }
                auto textureLoader = LoaderFactory::LoadTexture(parts[0], LoaderMode::Async);
                // Stored before the wait, so DoDispose releases it even if the texture turns out
                // null or a later property fails.
                textureLoaders.push_back(textureLoader);
                while (!textureLoader->IsCompleted) {
                    co_await Engine::NextFrame{};
                }
                // A texture that did not load is no error: the property is left untouched and the
                // build goes on.
                if (Engine::Texture2D* texture = textureLoader->Asset()) {
                    material->SetTexture(prop.PropName, texture);
                    material->SetTextureScale(prop.PropName, tiling);
                    material->SetTextureOffset(prop.PropName, offset);
                }
                break;
            }
            case Type::Color:
                // A property the material lacks is skipped before its value is parsed, so a
                // malformed value there goes unnoticed.
                if (material->HasProperty(prop.PropName)) {
                    // "RGBA(1, 0.5, 0, 1)" becomes "1, 0.5, 0, 1", which then splits into four
                    // numbers.
                    const auto c = FourNumbers(RemoveAll(RemoveAll(prop.PropValue, "RGBA("), ")"));
                    material->SetColor(prop.PropName, {c[0], c[1], c[2], c[3]});
                }
                break;
            case Type::Range:
                if (material->HasProperty(prop.PropName)) {
                    if (prop.PropValue.find_first_not_of(" \t") == std::string::npos) {
                        throw std::invalid_argument("empty range value");
                    }
                    material->SetFloat(prop.PropName, QuernExtensions::ToFloat(prop.PropValue));
                }
                break;
            case Type::Vector:
                if (material->HasProperty(prop.PropName)) {
                    std::string_view v = prop.PropValue;
                    // Strips brackets from the two ends only, so "(0, 1, 0, 0)" becomes "0, 1, 0,
                    // 0"; the view shortens without changing PropValue.
                    while (!v.empty() && (v.front() == '(' || v.front() == ')')) {
                        v.remove_prefix(1);
                    }
                    while (!v.empty() && (v.back() == '(' || v.back() == ')')) {
                        v.remove_suffix(1);
                    }
                    material->SetVector(prop.PropName, FourNumbers(v));
                }
                break;
            case Type::RenderTexture:
                break;
            }
        } catch (const std::invalid_argument& e) {
            // One bad value gives up the whole material; the properties after it are not applied.
            Engine::Log::Error("material " + Url + " property " + prop.PropName + ": " + e.what());
            buildFailed = true;
            co_return;
        }
    }
}

// ResultObject was made from the raw pointer to the material, so it is cleared together with the
// material it refers to.
void LoaderMaterial::DoDispose() {
    for (const auto& t : textureLoaders) {
        LoaderFactory::ReleaseLoader(t, false);
    }
    textureLoaders.clear();
    if (material) {
        Engine::Object::DestroyImmediate(material.get());
        material.reset();
    }
    ResultObject.reset();
}

} // namespace Quern
