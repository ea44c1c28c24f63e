#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PropertyId.h"
#include "engine/assets/ShaderProperties.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A shader as what it declares: property names, passes, render queue, level of detail, tags, keywords with
// variants and whether the device supports it. Shaders loaded from bundles, registered ones and the
// built-in ones are found by name. The class also holds the global shader state: global property values
// and global keywords.
class Shader final : public Asset {
public:
    std::string_view TypeName() const override { return "Shader"; }

    // The first live shader of that name: loaded and registered ones first, then the built-in "Diffuse",
    // "UI/Default" and "Hidden/BlitCopy"; null for a name nobody registered.
    static Shader* Find(std::string_view name);
    // Makes a shader known to Find.
    static void Register(Shader& shader);
    static int PropertyToID(std::string_view name) { return PropertyId::Of(name); }

    bool HasProperty(std::string_view property) const;
    int PassCount() const { return passes.empty() ? 1 : static_cast<int>(passes.size()); }
    // The pass's name, or empty past the declared passes.
    std::string_view PassName(int pass) const;
    // The value of a tag ("RenderType"), or empty.
    std::string_view GetTag(std::string_view tag) const;
    // Whether `keyword` selects a variant of this shader.
    bool HasVariant(std::string_view keyword) const;

    std::vector<std::string> properties;
    // Pass names; the built-in blit passes ("Copy", "CopyFlipY", "BlurX", "BlurY") are computed on the
    // texture pixels when a blit uses them.
    std::vector<std::string> passes;
    // The program of each pass, parallel to `passes`: GLSL ES 3.00 sources (without a version line, or with
    // "#version 300 es" first) and the pass's fixed-function state; empty sources where the pass has none.
    struct PassProgram {
        std::string vertex;
        std::string fragment;
        std::string blend; // "off", "alpha", "additive", "premultiplied"; empty: by render queue
        std::string cull;  // "back", "front", "off"; empty: back
        int zwrite = -1;   // 0 or 1; -1: by render queue
        std::string ztest; // "lequal", "less", "always", ...; empty: lequal
    };
    std::vector<PassProgram> programs;
    // The pass's program, or null when it has none.
    const PassProgram* Program(int pass) const;
    std::vector<std::string> keywords;
    std::map<std::string, std::string, std::less<>> tags;
    int renderQueue = 2000;
    int maximumLOD = -1;
    bool isSupported = true;

    // Global shader values, read by every material that does not set the property itself.
    static ShaderProperties& Globals() { return globals; }
    static void SetGlobalFloat(PropertyId id, float v) { globals.SetFloat(id, v); }
    static float GetGlobalFloat(PropertyId id) { return globals.GetFloat(id); }
    static void SetGlobalInt(PropertyId id, int v) { globals.SetFloat(id, static_cast<float>(v)); }
    static void SetGlobalColor(PropertyId id, Color v) { globals.SetColor(id, v); }
    static Color GetGlobalColor(PropertyId id) { return globals.GetColor(id); }
    static void SetGlobalVector(PropertyId id, Vector4 v) { globals.SetVector(id, v); }
    static Vector4 GetGlobalVector(PropertyId id) { return globals.GetVector(id); }
    static void SetGlobalMatrix(PropertyId id, const Matrix4x4& v) { globals.SetMatrix(id, v); }
    static void SetGlobalTexture(PropertyId id, Texture* t) { globals.SetTexture(id, t); }
    static Texture* GetGlobalTexture(PropertyId id) { return globals.GetTexture(id); }

    static void EnableKeyword(std::string_view keyword) { globalKeywords.emplace(keyword); }
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword) { return globalKeywords.contains(keyword); }
    static const std::set<std::string, std::less<>>& GlobalKeywords() { return globalKeywords; }

    // Records the variant of the shader named `shader` with these keywords (in any order) as prepared, as
    // a variant warm-up does; the shader need not be loaded yet.
    static void PrepareVariant(std::string_view shader, std::vector<std::string> variantKeywords);
    static bool IsVariantPrepared(std::string_view shader, std::vector<std::string> variantKeywords);

    // Clears global values, keywords and prepared variants.
    static void ResetGlobals();

private:
    static inline std::vector<Ref<Shader>> known;
    static inline ShaderProperties globals;
    static inline std::set<std::string, std::less<>> globalKeywords;
    static inline std::set<std::pair<std::string, std::vector<std::string>>>
        preparedVariants; // sorted keywords
};

} // namespace Engine
