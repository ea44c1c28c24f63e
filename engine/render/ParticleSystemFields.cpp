/*
 * Reads and writes particle system settings as JSON through one table that pairs each key with a
 * reader and a writer. Register wraps the table's entries as component fields, and Validate runs
 * the same readers on a throwaway system, so both judge a value by the same checks. A reader
 * passes each value to a small typed check, which throws with the full path of the setting, such
 * as ParticleSystem.shape.radius. Register's wrappers turn that into a warning, while Validate
 * lets it reach its caller. The table is built once and must stay in place, because the registered
 * closures refer to its entries.
 */
#include "engine/render/ParticleSystemFields.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

using json = nlohmann::json;
using PS = ParticleSystem;
using R = ComponentFieldRegistry;

// Never returning is what lets Enum end with a call to this and no return value. The message is
// the path and then the fault, as in "ParticleSystem.maxParticles: expected a whole number".
[[noreturn]] void Fail(const std::string& where, const std::string& fault) {
    throw std::runtime_error(where + ": " + fault);
}

// Takes whole numbers as well as fractions, so 5 reads as 5.0, but the string "5" is refused
// rather than converted.
float Number(const json& v, const std::string& where) {
    if (!v.is_number()) {
        Fail(where, "expected a number");
    }
    return v.get<float>();
}

// Only true and false pass; 0 and 1 are refused, not converted.
bool Flag(const json& v, const std::string& where) {
    if (!v.is_boolean()) {
        Fail(where, "expected true or false");
    }
    return v.get<bool>();
}

// Goes by how the number is held and not by its value: 3 passes, while 3.0 is held as floating
// point and is refused.
int Integer(const json& v, const std::string& where) {
    if (!v.is_number_integer()) {
        Fail(where, "expected a whole number");
    }
    return v.get<int>();
}

Vector3 Vector(const json& v, const std::string& where) {
    // The type and the length are settled before v[0] to v[2] are touched, since indexing a const
    // JSON array past its end is undefined. Exactly three numbers pass, so [1, 2] and [1, 2, 3, 4]
    // are both refused.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Fail(where, "expected [x, y, z]");
    }
    return v.get<Vector3>();
}

// An enumeration by its name or its number.
template <class E, size_t N>
E Enum(const json& v, const std::array<const char*, N>& names, const std::string& where) {
    // The bounds are checked before the cast, so the result is an index into the name table. With
    // the two names of kSpaces, 1 gives the second value and 2 falls through to the error below.
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<size_t>() < N) {
        return static_cast<E>(v.get<int>());
    }
    // Names must match exactly, case included: "World" is found and "world" is not. The position
    // in the table becomes the enumeration's value.
    if (v.is_string()) {
        for (size_t i = 0; i < N; ++i) {
            if (v.get<std::string>() == names[i]) {
                return static_cast<E>(i);
            }
        }
    }
    // Reached by a number out of range, an unmatched name or a value of another type. The message
    // lists the accepted names, joined by commas, so that the template can be corrected from it
    // alone.
    std::string known;
    for (const char* n : names) {
        known += known.empty() ? n : std::string(", ") + n;
    }
    Fail(where, "unknown value " + v.dump() + " (one of " + known + ")");
}

// In these tables a name's position is its enumeration value, used for reading by Enum and for
// writing by direct indexing. The order must therefore follow the enumeration's numbers, and a
// value added there needs its name here at the same position.
constexpr std::array<const char*, 2> kSpaces{"Local", "World"};
constexpr std::array<const char*, 3> kScalingModes{"Hierarchy", "Local", "Shape"};
constexpr std::array<const char*, 6> kShapes{"Sphere", "Hemisphere", "Cone", "Box", "Circle", "Edge"};
constexpr std::array<const char*, 4> kRenderModes{"Billboard", "Stretch", "HorizontalBillboard",
                                                  "VerticalBillboard"};
constexpr std::array<const char*, 4> kSortModes{"None", "Distance", "OldestInFront", "YoungestInFront"};

// Calls `read(key, value)` for each key of a module object, refusing keys it does not know.
template <class F>
void EachKey(const json& v, const std::string& where, std::initializer_list<const char*> known, F read) {
    // Checked first because items() on a number or a string would yield that value itself under an
    // empty key, giving a misleading message.
    if (!v.is_object()) {
        Fail(where, "expected an object");
    }
    for (const auto& item : v.items()) {
        const std::string& key = item.key();
        // Refusing unknown keys here is what allows the readers below to end in a plain else for
        // their last key. A key added to a `known` list without its own branch would be read as
        // that last setting.
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) ==
            known.end()) {
            Fail(where, "unknown setting \"" + key + "\"");
        }
        // The path grows by one step at each level. A bad minimum in the third burst is reported
        // at ParticleSystem.emission.bursts[2].count.min.
        read(key, item.value(), where + "." + key);
    }
}

json StoreBurst(const PS::Burst& b) {
    // Equal limits are written as one number and others as an object: 30 and 30 give 30, while 10
    // and 20 give {"min": 10, "max": 20}. ReadBurst takes both forms.
    const json count =
        b.minCount == b.maxCount ? json(b.minCount) : json{{"min", b.minCount}, {"max", b.maxCount}};
    return {{"time", b.time},
            {"count", count},
            {"cycles", b.cycles},
            {"interval", b.interval},
            {"probability", b.probability}};
}

// Starts from a default Burst and overwrites just the keys that are present, so a burst that gives
// only its count keeps the default time, cycles, interval and probability.
PS::Burst ReadBurst(const json& v, const std::string& where) {
    PS::Burst b;
    EachKey(v, where, {"time", "count", "cycles", "interval", "probability"},
            [&](const std::string& key, const json& value, const std::string& at) {
                if (key == "time") {
                    b.time = Number(value, at);
                } else if (key == "count") {
                    if (value.is_object()) {
                        // A missing limit is replaced by null, which Integer refuses, so the
                        // object form needs both min and max. The suffix on the path tells which
                        // one is at fault.
                        b.minCount = Integer(value.value("min", json()), at + ".min");
                        b.maxCount = Integer(value.value("max", json()), at + ".max");
                    } else {
                        // A single number sets both limits, making the count fixed.
                        b.minCount = b.maxCount = Integer(value, at);
                    }
                    // Tested after either form has been read, so one check covers the single
                    // number and both limits. Zero is allowed.
                    if (b.minCount < 0 || b.maxCount < 0) {
                        Fail(at, "a burst count must be 0 or more");
                    }
                } else if (key == "cycles") {
                    b.cycles = Integer(value, at);
                } else if (key == "interval") {
                    b.interval = Number(value, at);
                } else {
                    // Only "probability" can arrive here, as EachKey has refused whatever is not
                    // in its list.
                    b.probability = Number(value, at);
                }
            });
    return b;
}

// One entry of the table. The name is the key in the template, so renaming an entry makes Validate
// pass over values stored under the old name.
struct Field {
    std::string name;
    // Sets the value on the system, or throws with a message that starts with the path given as
    // the third argument.
    std::function<void(PS&, const json&, const std::string&)> read;
    // Must give JSON that `read` accepts, so that a stored system can be loaded again.
    std::function<json(const PS&)> store;
};

// Builds the entry for a plain value of the main module from a pointer to its member. The closures
// keep the pointer and not an object, so one entry serves every system.
template <class V> Field Main(std::string name, V PS::MainModule::*member) {
    return {name,
            [member](PS& ps, const json& v, const std::string& at) {
                // The member's type picks the check at compile time: bool goes to Flag, float to
                // Number, and other types to Integer followed by a cast. No range is checked, so a
                // setting with limits needs an entry of its own, as maxParticles has.
                if constexpr (std::is_same_v<V, bool>) {
                    ps.main.*member = Flag(v, at);
                } else if constexpr (std::is_same_v<V, float>) {
                    ps.main.*member = Number(v, at);
                } else {
                    ps.main.*member = static_cast<V>(Integer(v, at));
                }
            },
            [member](const PS& ps) { return json(ps.main.*member); }};
}

// Builds the entry for a curve, which is held in two members: the curve itself and its multiplier.
// Both are handed to Read and Store together, since the JSON under this one key describes the
// pair.
Field MainCurve(std::string name, MinMaxCurve PS::MainModule::*shape, float PS::MainModule::*scalar) {
    return {name,
            [shape, scalar](PS& ps, const json& v, const std::string& at) {
                MinMaxCurve::Read(v, at, ps.main.*shape, ps.main.*scalar);
            },
            [shape, scalar](const PS& ps) { return MinMaxCurve::Store(ps.main.*shape, ps.main.*scalar); }};
}

// Lists the main module's values first and then one object entry for each other module. Validate
// reads in this order.
std::vector<Field> MakeFields() {
    using M = PS::MainModule;
    // Each curve comes before its separate multiplier. When a template gives both, Validate reads
    // the multiplier second, so the explicit number is the one that stays.
    std::vector<Field> f{
        Main("duration", &M::duration),
        Main("loop", &M::loop),
        Main("prewarm", &M::prewarm),
        Main("startDelay", &M::startDelay),
        MainCurve("startLifetime", &M::startLifetime, &M::startLifetimeMultiplier),
        Main("startLifetimeMultiplier", &M::startLifetimeMultiplier),
        MainCurve("startSpeed", &M::startSpeed, &M::startSpeedMultiplier),
        Main("startSpeedMultiplier", &M::startSpeedMultiplier),
        MainCurve("startSize", &M::startSize, &M::startSizeMultiplier),
        Main("startSizeMultiplier", &M::startSizeMultiplier),
        MainCurve("startRotation", &M::startRotation, &M::startRotationMultiplier),
        Main("startRotationMultiplier", &M::startRotationMultiplier),
        {"startColor",
         [](PS& ps, const json& v, const std::string& at) {
             ps.main.startColor = MinMaxGradient::Read(v, at);
         },
         [](const PS& ps) { return MinMaxGradient::Store(ps.main.startColor); }},
        Main("gravityModifier", &M::gravityModifier),
        {"simulationSpace",
         [](PS& ps, const json& v, const std::string& at) {
             // Accepts the name or the number, but the writer below puts out the name, so a
             // template that gave 1 is stored again as "World".
             ps.main.simulationSpace = Enum<ParticleSystemSimulationSpace>(v, kSpaces, at);
         },
         [](const PS& ps) { return json(kSpaces[static_cast<size_t>(ps.main.simulationSpace)]); }},
        Main("simulationSpeed", &M::simulationSpeed),
        Main("useUnscaledTime", &M::useUnscaledTime),
        {"scalingMode",
         [](PS& ps, const json& v, const std::string& at) {
             ps.main.scalingMode = Enum<ParticleSystemScalingMode>(v, kScalingModes, at);
         },
         [](const PS& ps) { return json(kScalingModes[static_cast<size_t>(ps.main.scalingMode)]); }},
        {"maxParticles",
         [](PS& ps, const json& v, const std::string& at) {
             const int n = Integer(v, at);
             // Checked before the assignment, so a refused value leaves the previous limit as it
             // was. Zero passes.
             if (n < 0) {
                 Fail(at, "max particles is " + std::to_string(n) + "; it must be 0 or more");
             }
             ps.main.maxParticles = n;
         },
         [](const PS& ps) { return json(ps.main.maxParticles); }},
        Main("playOnAwake", &M::playOnAwake),
        {"randomSeed",
         [](PS& ps, const json& v, const std::string& at) {
             // Parsed JSON holds a number without a minus sign as unsigned, so 7 passes while -1
             // and 7.5 are refused. Integer would not do here, because it lets negative numbers
             // through.
             if (!v.is_number_unsigned()) {
                 Fail(at, "expected a whole number from 0 up");
             }
             ps.main.randomSeed = v.get<std::uint32_t>();
         },
         [](const PS& ps) { return json(ps.main.randomSeed); }},
    };
    f.push_back(
        {"emission",
         [](PS& ps, const json& v, const std::string& where) {
             auto& e = ps.emission;
             // Keys left out are not visited, so a template that sets only the rate leaves
             // `enabled` and the bursts at the values they had.
             EachKey(v, where, {"enabled", "rateOverTime", "rateOverTimeMultiplier", "bursts"},
                     [&](const std::string& key, const json& value, const std::string& at) {
                         if (key == "enabled") {
                             e.enabled = Flag(value, at);
                         } else if (key == "rateOverTime") {
                             MinMaxCurve::Read(value, at, e.rateOverTime, e.rateOverTimeMultiplier);
                         } else if (key == "rateOverTimeMultiplier") {
                             // JSON objects are walked in key order, and "rateOverTime" sorts
                             // before this key. When both are given, this number is therefore
                             // applied after the curve has been read.
                             e.rateOverTimeMultiplier = Number(value, at);
                         } else {
                             if (!value.is_array()) {
                                 Fail(at, "expected a list of bursts");
                             }
                             // The given list replaces the bursts instead of adding to them, so an
                             // empty list removes them all. The clearing comes after the type
                             // check, so a value that is not a list leaves them untouched.
                             e.bursts.clear();
                             for (size_t i = 0; i < value.size(); ++i) {
                                 // The index goes into the path so that a fault names its burst,
                                 // counted from 0.
                                 e.bursts.push_back(ReadBurst(value[i], at + "[" + std::to_string(i) + "]"));
                             }
                         }
                     });
         },
         [](const PS& ps) {
             // Made an array from the start so that a system without bursts stores []. A default
             // JSON value would stay null, which the reader refuses.
             json bursts = json::array();
             for (const auto& b : ps.emission.bursts) {
                 bursts.push_back(StoreBurst(b));
             }
             // The multiplier has no key of its own here, because Store is given it together with
             // the curve.
             return json{{"enabled", ps.emission.enabled},
                         {"rateOverTime",
                          MinMaxCurve::Store(ps.emission.rateOverTime, ps.emission.rateOverTimeMultiplier)},
                         {"bursts", bursts}};
         }});
    f.push_back({"shape",
                 [](PS& ps, const json& v, const std::string& where) {
                     auto& s = ps.shape;
                     // The shape type and the dimensions are read independently, so a template may
                     // give an angle whatever the shape is, and the keys may come in any order.
                     EachKey(v, where,
                             {"enabled", "shapeType", "radius", "radiusThickness", "angle", "arc", "scale",
                              "position", "rotation"},
                             [&](const std::string& key, const json& value, const std::string& at) {
                                 if (key == "enabled") {
                                     s.enabled = Flag(value, at);
                                 } else if (key == "shapeType") {
                                     s.shapeType = Enum<ParticleSystemShapeType>(value, kShapes, at);
                                 } else if (key == "radius") {
                                     s.radius = Number(value, at);
                                 } else if (key == "radiusThickness") {
                                     s.radiusThickness = Number(value, at);
                                 } else if (key == "angle") {
                                     s.angle = Number(value, at);
                                 } else if (key == "arc") {
                                     s.arc = Number(value, at);
                                 } else if (key == "scale") {
                                     s.scale = Vector(value, at);
                                 } else if (key == "position") {
                                     s.position = Vector(value, at);
                                 } else {
                                     // Only "rotation" is left at this point; a new key needs its
                                     // branch above this one.
                                     s.rotation = Vector(value, at);
                                 }
                             });
                 },
                 [](const PS& ps) {
                     const auto& s = ps.shape;
                     return json{
                         {"enabled", s.enabled},  {"shapeType", kShapes[static_cast<size_t>(s.shapeType)]},
                         {"radius", s.radius},    {"radiusThickness", s.radiusThickness},
                         {"angle", s.angle},      {"arc", s.arc},
                         {"scale", s.scale},      {"position", s.position},
                         {"rotation", s.rotation}};
                 }});
    f.push_back({"velocityOverLifetime",
                 [](PS& ps, const json& v, const std::string& where) {
                     auto& m = ps.velocityOverLifetime;
                     EachKey(v, where, {"enabled", "x", "y", "z", "space"},
                             [&](const std::string& key, const json& value, const std::string& at) {
                                 if (key == "enabled") {
                                     m.enabled = Flag(value, at);
                                 } else if (key == "x") {
                                     // Each axis has its own curve and multiplier, so setting x
                                     // alone leaves y and z as they were.
                                     MinMaxCurve::Read(value, at, m.x, m.xMultiplier);
                                 } else if (key == "y") {
                                     MinMaxCurve::Read(value, at, m.y, m.yMultiplier);
                                 } else if (key == "z") {
                                     MinMaxCurve::Read(value, at, m.z, m.zMultiplier);
                                 } else {
                                     // Uses the same names as the main module's simulationSpace
                                     // but sets a separate value, so the two may differ.
                                     m.space = Enum<ParticleSystemSimulationSpace>(value, kSpaces, at);
                                 }
                             });
                 },
                 [](const PS& ps) {
                     const auto& m = ps.velocityOverLifetime;
                     return json{{"enabled", m.enabled},
                                 {"x", MinMaxCurve::Store(m.x, m.xMultiplier)},
                                 {"y", MinMaxCurve::Store(m.y, m.yMultiplier)},
                                 {"z", MinMaxCurve::Store(m.z, m.zMultiplier)},
                                 {"space", kSpaces[static_cast<size_t>(m.space)]}};
                 }});
    f.push_back({"colorOverLifetime",
                 [](PS& ps, const json& v, const std::string& where) {
                     auto& m = ps.colorOverLifetime;
                     EachKey(v, where, {"enabled", "color"},
                             [&](const std::string& key, const json& value, const std::string& at) {
                                 if (key == "enabled") {
                                     m.enabled = Flag(value, at);
                                 } else {
                                     // Assigned only once Read has returned, so a gradient that is
                                     // refused leaves the old one in place.
                                     m.color = MinMaxGradient::Read(value, at);
                                 }
                             });
                 },
                 [](const PS& ps) {
                     return json{{"enabled", ps.colorOverLifetime.enabled},
                                 {"color", MinMaxGradient::Store(ps.colorOverLifetime.color)}};
                 }});
    f.push_back({"sizeOverLifetime",
                 [](PS& ps, const json& v, const std::string& where) {
                     auto& m = ps.sizeOverLifetime;
                     EachKey(v, where, {"enabled", "size"},
                             [&](const std::string& key, const json& value, const std::string& at) {
                                 if (key == "enabled") {
                                     m.enabled = Flag(value, at);
                                 } else {
                                     // Unlike the gradient, the curve is filled in through
                                     // references, together with its multiplier.
                                     MinMaxCurve::Read(value, at, m.size, m.sizeMultiplier);
                                 }
                             });
                 },
                 [](const PS& ps) {
                     return json{{"enabled", ps.sizeOverLifetime.enabled},
                                 {"size", MinMaxCurve::Store(ps.sizeOverLifetime.size,
                                                             ps.sizeOverLifetime.sizeMultiplier)}};
                 }});
    return f;
}

const std::vector<Field>& Fields() {
    // Built on the first call and never changed afterwards. The const matters: growing the vector
    // would move its entries and leave the references captured in Register dangling.
    static const std::vector<Field> fields = MakeFields();
    return fields;
}

} // namespace

void ParticleSystemFields::Register() {
    auto& ps = R::RegisterType<ParticleSystem>("ParticleSystem");
    // An empty list means the entries have not been added yet. Without this test a second call
    // would register each field twice.
    if (ps.fields.empty()) {
        for (const Field& f : Fields()) {
            // Capturing `f` by reference is sound because it names an element of the static table
            // and not a copy local to the loop.
            ps.fields.push_back({f.name,
                                 [&f](const Component& c, const ObjectReferenceMap&) {
                                     return f.store(static_cast<const PS&>(c));
                                 },
                                 // The packer refuses bad values; one that reaches a client is skipped.
                                 [&f](Component& c, const json& v, const ObjectReferenceMap&) {
                                     // Catches std::exception and not just the errors thrown by
                                     // Fail, so exceptions from the JSON library also end as a
                                     // warning and the remaining fields can still be read. Keys of
                                     // a module that were read before the fault keep their new
                                     // values.
                                     try {
                                         f.read(static_cast<PS&>(c), v, "ParticleSystem." + f.name);
                                     } catch (const std::exception& e) {
                                         Log::Warning(std::string("template field ") + e.what());
                                     }
                                 }});
        }
    }
    auto* renderer = R::Find("ParticleSystemRenderer");
    // The renderer's fields are added only if its type is already registered. "renderMode" stands
    // for the whole group of four: they are added together, so finding it means that an earlier
    // call has done the work.
    if (renderer != nullptr && std::none_of(renderer->fields.begin(), renderer->fields.end(),
                                            [](const R::Field& f) { return f.name == "renderMode"; })) {
        using PR = ParticleSystemRenderer;
        // Registers an enumeration under its names. The closures outlive this call and hold
        // `names` by reference and `name` as a pointer, so callers must pass arrays and literals
        // of static lifetime, such as the tables above.
        auto addEnum = [&](const char* name, auto member, const auto& names) {
            renderer->fields.push_back(
                {name,
                 [member, &names](const Component& c, const ObjectReferenceMap&) {
                     return json(names[static_cast<size_t>(static_cast<const PR&>(c).*member)]);
                 },
                 [member, &names, name](Component& c, const json& v, const ObjectReferenceMap&) {
                     try {
                         using E = std::remove_reference_t<decltype(static_cast<PR&>(c).*member)>;
                         // Enum throws before the assignment takes place, so a bad name leaves the
                         // renderer's current mode unchanged.
                         static_cast<PR&>(c).*member =
                             Enum<E>(v, names, std::string("ParticleSystemRenderer.") + name);
                     } catch (const std::runtime_error& e) {
                         Log::Warning(std::string("template field ") + e.what());
                     }
                 }});
        };
        addEnum("renderMode", &PR::renderMode, kRenderModes);
        addEnum("sortMode", &PR::sortMode, kSortModes);
        R::AddField(*renderer, "lengthScale", &PR::lengthScale);
        R::AddField(*renderer, "velocityScale", &PR::velocityScale);
    }
}

// Stops at the first fault in table order, so a template with several faults reports them one at a
// time.
void ParticleSystemFields::Validate(const json& fields) {
    if (!fields.is_object()) {
        Fail("ParticleSystem", "fields are not an object");
    }
    // Takes the values so that the real readers can run, and is then discarded. Each call starts
    // from the defaults.
    ParticleSystem scratch;
    for (const Field& f : Fields()) {
        // A field that is absent is valid and keeps its default. The loop goes by the table and
        // not by the template's keys, so only keys with an entry here are read.
        if (auto v = fields.find(f.name); v != fields.end()) {
            f.read(scratch, *v, "ParticleSystem." + f.name);
        }
    }
}

} // namespace Engine
