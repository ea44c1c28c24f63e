/*
 * Turns a profile into JSON and back, and makes copies whose settings can change independently.
 * The Visit overloads name the stored fields of each effect, and the Io passed in decides the
 * direction: JsonWriter stores a value, JsonReader overwrites it when its key is present. Saving
 * and loading both go through VisitProfile, so a field added to a Visit overload takes part in
 * both. Textures go through the ObjectReferenceMap instead of being stored as plain values.
 */
#include "render/postfx/PostProcessingProfile.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"

#include <type_traits>

namespace PostProcessing {

namespace {

// A copy of the model with settings of its own, where the model holds them shared.
template <class M> M Detached(M model) {
    // A settings() that returns a reference marks a model whose plain copy may still share its
    // settings. The values are saved first, Reset is relied on to give this copy settings of its
    // own, and only then are the values put back. Models that return settings by value need no
    // more than the copy already made.
    if constexpr (std::is_lvalue_reference_v<decltype(model.settings())>) {
        const auto settings = model.settings();
        model.Reset();
        model.settings() = settings;
    }
    return model;
}

using nlohmann::json;

// Writes each visited value into its JSON object.
struct JsonWriter {
    json& out;
    const Engine::ObjectReferenceMap& refs;

    template <class T> void operator()(const char* key, T& value) { out[key] = value; }
    // For a texture, overload resolution prefers this non-template to the template above, so the
    // reference map is used.
    void operator()(const char* key, Engine::Ref<Engine::Texture2D>& value) {
        out[key] = refs.Store(value.Get());
    }
    template <class F> void Object(const char* key, F&& visit) {
        // Replaces whatever was under the key with an empty object and lets the sub-writer fill
        // that object in place, inside the parent.
        JsonWriter sub{out[key] = json::object(), refs};
        visit(sub);
    }
};

// Reads each visited value that its JSON object holds; the others keep theirs.
struct JsonReader {
    const json& in;
    const Engine::ObjectReferenceMap& refs;

    template <class T> void operator()(const char* key, T& value) {
        if (auto it = in.find(key); it != in.end()) {
            // A key that is present but holds a value of the wrong kind, such as null for a
            // number, throws here instead of keeping the default.
            value = it->get<T>();
        }
    }
    void operator()(const char* key, Engine::Ref<Engine::Texture2D>& value) {
        if (auto it = in.find(key); it != in.end()) {
            // A present key always overwrites the reference: it becomes null when the map resolves
            // to nothing or to an object that is not a Texture2D.
            value = dynamic_cast<Engine::Texture2D*>(refs.Resolve(*it));
        }
    }
    template <class F> void Object(const char* key, F&& visit) {
        if (auto it = in.find(key); it != in.end()) {
            it->get_ref<const json::object_t&>(); // throws for anything but an object
            JsonReader sub{*it, refs};
            visit(sub);
        }
    }
};

template <class Io> void Visit(Io& io, DepthOfFieldModel::Settings& s) {
    io("focusDistance", s.focusDistance);
    io("aperture", s.aperture);
    io("focalLength", s.focalLength);
    io("kernelSize", s.kernelSize);
}
template <class Io> void Visit(Io& io, DistortionModel::Settings& s) {
    io("intensity", s.intensity);
}
template <class Io> void Visit(Io& io, BloomModel::ParamSet& s) {
    io("intensity", s.intensity);
    io("threshold", s.threshold);
    io("softKnee", s.softKnee);
    io("radius", s.radius);
    io("useColorBloom", s.useColorBloom);
    io("colorBloomIntensity", s.colorBloomIntensity);
    io("colorBloomThreshold", s.colorBloomThreshold);
    io("colorBloomBlurTheta", s.colorBloomBlurTheta);
}
template <class Io> void Visit(Io& io, BloomModel::Settings& s) {
    io.Object("ldr", [&s](Io& sub) { Visit(sub, s.ldr); });
    io.Object("ldrNight", [&s](Io& sub) { Visit(sub, s.ldrNight); });
}
template <class Io> void Visit(Io& io, RadialBlurModel::Settings& s) {
    io("blurCenterU", s.blurCenterU);
    io("blurCenterV", s.blurCenterV);
    io("sampleDist", s.sampleDist);
    io("blurStrength", s.blurStrength);
}
template <class Io> void Visit(Io& io, TiltShiftBlurModel::Settings& s) {
    io("blurMode", s.blurMode);
    io("center", s.center);
    io("centerRadius", s.centerRadius);
    io("blurArea", s.blurArea);
    io("maxBlurSize", s.maxBlurSize);
}
template <class Io> void Visit(Io& io, UserLutModel::Settings& s) {
    io("lut", s.lut);
    io("contribution", s.contribution);
}
template <class Io> void Visit(Io& io, ColorTintModel::Settings& s) {
    io("tintColor", s.tintColor);
}
template <class Io> void Visit(Io& io, VignetteModel::Settings& s) {
    io("color", s.color);
    io("center", s.center);
    io("intensity", s.intensity);
    io("smoothness", s.smoothness);
}

// The model's switches and settings, written back whole for models that hand out copies.
template <class Io, class M> void VisitModel(Io& io, const char* key, M& model) {
    // The visitors need references while the model offers accessors, so values go through locals
    // and are set again afterwards. When writing, that sets the same values; when reading
    // {"bloom": {"enabled": true}}, bloom is switched on while excludeActors and the settings keep
    // what they had.
    io.Object(key, [&model](Io& sub) {
        bool enabled = model.enabled();
        bool excludeActors = model.excludeActors();
        sub("enabled", enabled);
        sub("excludeActors", excludeActors);
        model.set_enabled(enabled);
        model.set_excludeActors(excludeActors);
        auto settings = model.settings();
        Visit(sub, settings);
        if constexpr (std::is_lvalue_reference_v<decltype(model.settings())>) {
            model.settings() = settings;
        } else {
            // Here settings() returned a copy, so without this call the values read would be lost.
            model.set_settings(settings);
        }
    });
}

// These keys are the stored format: after renaming one, older data loads that effect with its
// defaults and no error.
template <class Io> void VisitProfile(Io& io, PostProcessingProfile& p) {
    VisitModel(io, "depthOfField", p.depthOfField);
    VisitModel(io, "distortion", p.distortion);
    VisitModel(io, "bloom", p.bloom);
    VisitModel(io, "radialBlur", p.radialBlur);
    VisitModel(io, "tiltShiftBlur", p.tiltShiftBlur);
    VisitModel(io, "userLut", p.userLut);
    VisitModel(io, "colorTint", p.colorTint);
    VisitModel(io, "vignette", p.vignette);
}

} // namespace

nlohmann::json PostProcessingProfile::ToJson(const Engine::ObjectReferenceMap& refs) const {
    json out = json::object();
    JsonWriter writer{out, refs};
    // The temporary pointer lives until the end of this statement, which keeps the copy valid for
    // the whole visit.
    VisitProfile(writer, *Clone()); // visiting writes the values back: a copy keeps this one untouched
    return out;
}

std::shared_ptr<PostProcessingProfile>
PostProcessingProfile::FromJson(const nlohmann::json& stored, const Engine::ObjectReferenceMap& refs) {
    // Throws for anything but an object; find on an array, for example, would match no key and
    // give a default profile without complaint.
    stored.get_ref<const json::object_t&>();
    auto profile = std::make_shared<PostProcessingProfile>();
    JsonReader reader{stored, refs};
    VisitProfile(reader, *profile);
    return profile;
}

// An effect missing here would have defaults in the copy, and also in the saved JSON, since ToJson
// writes from a clone.
std::shared_ptr<PostProcessingProfile> PostProcessingProfile::Clone() const {
    auto copy = std::make_shared<PostProcessingProfile>();
    copy->depthOfField = Detached(depthOfField);
    copy->distortion = Detached(distortion);
    copy->bloom = Detached(bloom);
    copy->radialBlur = Detached(radialBlur);
    copy->tiltShiftBlur = Detached(tiltShiftBlur);
    copy->userLut = Detached(userLut);
    copy->colorTint = Detached(colorTint);
    copy->vignette = Detached(vignette);
    return copy;
}

// Clears only the flags; the effects' switches and settings stay, and depthOfField, not being
// listed, keeps its flag too.
void PostProcessingProfile::ClearActorExclusion() {
    for (PostProcessingModel* m : std::initializer_list<PostProcessingModel*>{
             &distortion, &bloom, &radialBlur, &tiltShiftBlur, &userLut, &colorTint, &vignette}) {
        m->set_excludeActors(false);
    }
}

} // namespace PostProcessing
