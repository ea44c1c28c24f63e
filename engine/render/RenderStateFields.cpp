/*
 * Adds the fields of line and trail strips, LOD levels, lights, reflection probes and projectors,
 * and those that renderers share. Small store and read functions turn vectors, colours and bounds
 * into JSON and back, and AddConverted ties such a pair to a member. AddRendererState,
 * AddLineFields and AddTrailFields append to a type the caller has registered and do not look for
 * repeats, so the caller must run them once per type. RegisterSceneState registers its types
 * itself and skips those that have fields.
 */
#include "engine/render/RenderStateFields.h"

#include "engine/assets/Vector3Json.h"
#include "engine/core/Log.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

#include <array>

namespace Engine {

namespace {

using R = ComponentFieldRegistry;

// Gives the array [x, y, z], which the read functions below pass to Vector3Json::Require.
nlohmann::json StoreVector3(Vector3 v) {
    return {v.x, v.y, v.z};
}

// A field of a type without a JSON form of its own, through a store and a read function.
template <class C, class V>
void AddConverted(R::Type& t, std::string_view field, V C::*member, nlohmann::json (*store)(const V&),
                  V (*read)(const nlohmann::json&)) {
    // The closures outlive this call, so they hold the member and function pointers by value. The
    // cast to C is unchecked: t has to describe C or a type derived from it.
    t.fields.push_back({std::string(field),
                        [member, store](const Component& c, const ObjectReferenceMap&) {
                            return store(static_cast<const C&>(c).*member);
                        },
                        [member, read](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            static_cast<C&>(c).*member = read(v);
                        }});
}

// An array in the order r, g, b, a; opaque red is [1, 0, 0, 1].
nlohmann::json StoreColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ReadColor(const nlohmann::json& v) {
    // All four numbers are needed: a list of three, without alpha, throws here and does not fall
    // back to an opaque colour.
    const auto a = v.get<std::array<float, 4>>();
    return {a[0], a[1], a[2], a[3]};
}
// AddConverted takes a pointer to a function with a const V& parameter. StoreVector3 takes its
// vector by value, so its pointer would not fit, and this one stands between them.
nlohmann::json StorePoint(const Vector3& v) {
    return StoreVector3(v);
}

// Goes through the getter and setter, so C needs both IsEnabled and SetEnabled.
template <class C> void AddEnabled(R::Type& t) {
    R::AddAccessors(t, "enabled", &C::IsEnabled, &C::SetEnabled);
}

// Each level as {"screenRelativeTransitionHeight": h, "renderers": [reference, ...]}.
void AddLevels(R::Type& t) {
    t.fields.push_back(
        {"lods",
         [](const Component& c, const ObjectReferenceMap& refs) {
             nlohmann::json levels = nlohmann::json::array();
             for (const LOD& lod : static_cast<const LODGroup&>(c).GetLODs()) {
                 nlohmann::json renderers = nlohmann::json::array();
                 for (const auto& r : lod.renderers) {
                     // A null renderer is stored as an entry as well, so the list is as long as
                     // the level's own.
                     renderers.push_back(refs.Store(r.Get()));
                 }
                 // As levels is an array, the braces append one object with two keys.
                 levels.push_back({{"screenRelativeTransitionHeight", lod.screenRelativeTransitionHeight},
                                   {"renderers", renderers}});
             }
             return levels;
         },
         [](Component& c, const nlohmann::json& v, const ObjectReferenceMap& refs) {
             std::vector<LOD> levels;
             for (const auto& stored : v) {
                 LOD lod;
                 // A level without a height gets 0, and one without renderers gets an empty list:
                 // {"screenRelativeTransitionHeight": 0.5} reads as a level at 0.5 that holds no
                 // renderer. An entry that is not an object throws.
                 lod.screenRelativeTransitionHeight = stored.value("screenRelativeTransitionHeight", 0.0f);
                 for (const auto& r : stored.value("renderers", nlohmann::json::array())) {
                     // Null when the reference resolves to nothing or to something other than a
                     // Renderer; the entry is kept.
                     lod.renderers.emplace_back(dynamic_cast<Renderer*>(refs.Resolve(r)));
                 }
                 levels.push_back(std::move(lod));
             }
             // The levels are handed over together once all are read, so an exception on the way
             // leaves the group with those it had.
             static_cast<LODGroup&>(c).SetLODs(std::move(levels));
         }});
}

} // namespace

// These are members of the Renderer base, so one list serves all the kinds that RegisterRenderer
// sets up.
void RenderStateFields::AddRendererState(R::Type& t) {
    R::AddField(t, "sortingOrder", &Renderer::sortingOrder);
    R::AddField(t, "sortingLayerID", &Renderer::sortingLayerID);
    R::AddField(t, "sortingLayerName", &Renderer::sortingLayerName);
    R::AddField(t, "lightmapIndex", &Renderer::lightmapIndex);
    R::AddField(t, "lightmapScaleOffset", &Renderer::lightmapScaleOffset);
    R::AddField(t, "realtimeLightmapIndex", &Renderer::realtimeLightmapIndex);
}

nlohmann::json RenderStateFields::StoreBounds(const Bounds& b) {
    // Pairs that begin with a string make a JSON object, here {"center": [x, y, z], "size": [x, y,
    // z]}.
    return {{"center", StoreVector3(b.center)}, {"size", StoreVector3(b.size)}};
}

Bounds RenderStateFields::ReadBounds(const nlohmann::json& v) {
    // Both keys are required: at throws when one is missing, where value would put in a default.
    return {Vector3Json::Require(v.at("center")), Vector3Json::Require(v.at("size"))};
}

namespace {

// Width and colour over a line or trail; a bad curve or gradient is skipped with a warning.
void AddStripFields(R::Type& t) {
    using S = LineStripRenderer;
    // The members belong to the base that lines and trails share, so both types get the same names
    // and JSON forms.
    R::AddField(t, "startWidth", &S::startWidth);
    R::AddField(t, "endWidth", &S::endWidth);
    R::AddField(t, "widthMultiplier", &S::widthMultiplier);
    AddConverted(t, "startColor", &S::startColor, &StoreColor, &ReadColor);
    AddConverted(t, "endColor", &S::endColor, &StoreColor, &ReadColor);
    // The read function keeps its own copy of the type's name, since it runs long after t has gone
    // out of reach. The name leads the path given to MinMaxCurve::Read, as in
    // "LineRenderer.widthCurve".
    t.fields.push_back({"widthCurve",
                        [](const Component& c, const ObjectReferenceMap&) {
                            return MinMaxCurve::Store(static_cast<const S&>(c).widthCurve, 1);
                        },
                        [name = t.name](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            // Read takes a number next to the curve. A strip keeps no such number,
                            // so it is dropped, and Store is given a fixed 1 in its place.
                            float unused = 1;
                            try {
                                MinMaxCurve::Read(v, name + ".widthCurve", static_cast<S&>(c).widthCurve,
                                                  unused);
                            } catch (const std::runtime_error& e) {
                                // The exception ends here, so one bad curve does not stop the
                                // reading of the component's other fields.
                                Log::Warning(std::string("template field ") + e.what());
                            }
                        }});
    t.fields.push_back({"colorGradient",
                        [](const Component& c, const ObjectReferenceMap&) {
                            return MinMaxGradient::Store(static_cast<const S&>(c).colorGradient);
                        },
                        [name = t.name](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            try {
                                // The assignment happens only once Read has returned, so a
                                // gradient that fails to read leaves the old one as it was.
                                static_cast<S&>(c).colorGradient =
                                    MinMaxGradient::Read(v, name + ".colorGradient");
                            } catch (const std::runtime_error& e) {
                                Log::Warning(std::string("template field ") + e.what());
                            }
                        }});
}

} // namespace

void RenderStateFields::AddLineFields(R::Type& t) {
    using L = LineRenderer;
    R::AddField(t, "useWorldSpace", &L::useWorldSpace);
    R::AddField(t, "loop", &L::loop);
    AddStripFields(t);
    t.fields.push_back({"positions",
                        [](const Component& c, const ObjectReferenceMap&) {
                            nlohmann::json points = nlohmann::json::array();
                            for (Vector3 p : static_cast<const L&>(c).GetPositions()) {
                                // The points are written as they are held, with no transform
                                // applied; useWorldSpace is a field of its own and has to be
                                // stored with them to give them their meaning.
                                points.push_back(StoreVector3(p));
                            }
                            return points;
                        },
                        [](Component& c, const nlohmann::json& v, const ObjectReferenceMap&) {
                            std::vector<Vector3> points;
                            for (const auto& p : v) {
                                points.push_back(Vector3Json::Require(p));
                            }
                            // Replaces the whole line in one call, after every point has been
                            // read. An empty list gives a line without points.
                            static_cast<L&>(c).SetPositions(std::move(points));
                        }});
}

// Only the settings are fields; the points of the trail are not stored.
void RenderStateFields::AddTrailFields(R::Type& t) {
    using T = TrailRenderer;
    R::AddField(t, "time", &T::time);
    AddStripFields(t);
    R::AddField(t, "minVertexDistance", &T::minVertexDistance);
    R::AddField(t, "emitting", &T::emitting);
    R::AddField(t, "autodestruct", &T::autodestruct);
}

void RenderStateFields::RegisterSceneState() {
    // The reference lives in the if statement, so each block works on its own type and is skipped
    // when that type has fields. New fields have to go inside the block, or a second call would
    // add them again.
    if (auto& lod = R::RegisterType<LODGroup>("LODGroup"); lod.fields.empty()) {
        AddEnabled<LODGroup>(lod);
        // The vector has no direct form as a field here, so it goes through the store and read
        // pair.
        AddConverted(lod, "localReferencePoint", &LODGroup::localReferencePoint, &StorePoint,
                     &Vector3Json::Require);
        R::AddField(lod, "size", &LODGroup::size);
        AddLevels(lod);
    }
    if (auto& light = R::RegisterType<Light>("Light"); light.fields.empty()) {
        AddEnabled<Light>(light);
        R::AddField(light, "type", &Light::type);
        AddConverted(light, "color", &Light::color, &StoreColor, &ReadColor);
        R::AddField(light, "intensity", &Light::intensity);
        R::AddField(light, "bounceIntensity", &Light::bounceIntensity);
        R::AddField(light, "cullingMask", &Light::cullingMask);
        R::AddField(light, "range", &Light::range);
        R::AddField(light, "spotAngle", &Light::spotAngle);
        R::AddField(light, "shadows", &Light::shadows);
        R::AddField(light, "shadowStrength", &Light::shadowStrength);
        R::AddField(light, "shadowBias", &Light::shadowBias);
        R::AddField(light, "renderMode", &Light::renderMode);
    }
    if (auto& probe = R::RegisterType<ReflectionProbe>("ReflectionProbe"); probe.fields.empty()) {
        using P = ReflectionProbe;
        AddEnabled<P>(probe);
        R::AddField(probe, "mode", &P::mode);
        // Textures are stored as references through the map, not as image data.
        R::AddReference(probe, "bakedTexture", &P::bakedTexture);
        R::AddReference(probe, "customBakedTexture", &P::customBakedTexture);
        // Uses the same center and size object as the localBounds of a skinned renderer, so a
        // change to that form affects both.
        AddConverted(probe, "box", &P::box, &RenderStateFields::StoreBounds, &RenderStateFields::ReadBounds);
        R::AddField(probe, "resolution", &P::resolution);
        R::AddField(probe, "importance", &P::importance);
        R::AddField(probe, "intensity", &P::intensity);
        R::AddField(probe, "boxProjection", &P::boxProjection);
        R::AddField(probe, "cullingMask", &P::cullingMask);
    }
    if (auto& projector = R::RegisterType<Projector>("Projector"); projector.fields.empty()) {
        using P = Projector;
        AddEnabled<P>(projector);
        R::AddField(projector, "nearClipPlane", &P::nearClipPlane);
        R::AddField(projector, "farClipPlane", &P::farClipPlane);
        R::AddField(projector, "fieldOfView", &P::fieldOfView);
        R::AddField(projector, "aspectRatio", &P::aspectRatio);
        R::AddField(projector, "orthographic", &P::orthographic);
        R::AddField(projector, "orthographicSize", &P::orthographicSize);
        R::AddField(projector, "ignoreLayers", &P::ignoreLayers);
        // A single reference, unlike the list of material slots a renderer has.
        R::AddReference(projector, "material", &P::material);
    }
}

} // namespace Engine
