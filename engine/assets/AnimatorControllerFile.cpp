/*
 * Reads the JSON source of an animator controller into plain structs and rejects whatever does not
 * fit together. Small readers (Text, Number, Flag, List) fetch one typed field each and throw with
 * a description of the place, which callers build up as they descend. Parse goes through
 * parameters, then clips, then layers, because states refer to clips and transitions refer to
 * parameters and states. References by name become indices on the way, except clips, whose names
 * or asset references stay as JSON for the controller to resolve. Each layer ends with a search
 * for cycles of instant transitions.
 */
#include "engine/assets/AnimatorControllerFile.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace Engine {

namespace {

using json = nlohmann::json;
using File = AnimatorControllerFile;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Only an absent key is excused when required is false, and gives an empty text. A key that is
// present with another type, null included, throws in either case.
std::string Text(const json& j, const char* key, const std::string& where, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) {
            Fail(where + " needs \"" + key + "\"");
        }
        return {};
    }
    if (!it->is_string()) {
        Fail(where + ": \"" + key + "\" is not a text");
    }
    return it->get<std::string>();
}

// The fallback stands in for an absent key alone; a null or a quoted number such as "1" throws.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        Fail(where + ": \"" + key + "\" is not a number");
    }
    return it->get<float>();
}

bool Flag(const json& j, const char* key, bool fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        Fail(where + ": \"" + key + "\" is not true or false");
    }
    return it->get<bool>();
}

// Returns a reference into j, so the result must not outlive j. An absent list reads as an empty
// one, which lets callers loop without a test.
const json& List(const json& j, const char* key, const std::string& where) {
    // Static, because the function returns a reference to it.
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) {
        return empty;
    }
    if (!it->is_array()) {
        Fail(where + ": \"" + key + "\" is not a list");
    }
    return *it;
}

// An event carries one argument at most. The keys are tried in the order int, float, string,
// object, and the first one present decides: an event with both "int" and "float" keeps the int
// and ignores the other.
File::Event ParseEvent(const json& j, const std::string& where) {
    if (!j.is_object()) {
        Fail(where + ": an event is not an object");
    }
    File::Event e;
    // Read before the time, so that later messages can name the function.
    e.function = Text(j, "function", where);
    e.time = Number(j, "time", 0, where + " event " + e.function);
    using A = File::Event::Argument;
    if (j.contains("int")) {
        e.argument = A::Int;
        // A number written as 2.0 is held by the JSON library as floating point and is refused
        // here; 2 passes.
        if (!j["int"].is_number_integer()) {
            Fail(where + " event " + e.function + ": \"int\" is not a whole number");
        }
        e.intValue = j["int"].get<int>();
    } else if (j.contains("float")) {
        e.argument = A::Float;
        e.floatValue = Number(j, "float", 0, where + " event " + e.function);
    } else if (j.contains("string")) {
        e.argument = A::String;
        e.stringValue = Text(j, "string", where + " event " + e.function);
    } else if (j.contains("object")) {
        e.argument = A::Object;
        e.objectValue = j["object"];
        // Only the shape of the reference is checked. Resolving it needs loaded bundles, and this
        // parser works without them.
        if (!e.objectValue.is_object() || !e.objectValue.contains("asset")) {
            Fail(where + " event " + e.function + ": \"object\" is not an asset reference");
        }
    }
    return e;
}

File::ParameterType ParameterTypeOf(const std::string& name, const std::string& where) {
    static const std::map<std::string, File::ParameterType, std::less<>> types{
        {"float", File::ParameterType::Float},
        {"int", File::ParameterType::Int},
        {"bool", File::ParameterType::Bool},
        {"trigger", File::ParameterType::Trigger}};
    auto it = types.find(name);
    if (it == types.end()) {
        Fail(where + ": unknown parameter type '" + name + "'");
    }
    return it->second;
}

// Pairs each parameter type with the modes that make sense for it: a trigger takes "if"; a bool
// "if" or "ifNot"; an int "greater", "less", "equals" or "notEqual"; a float just "greater" or
// "less".
File::ConditionMode ModeOf(const json& c, File::ParameterType type, const std::string& where) {
    using M = File::ConditionMode;
    using P = File::ParameterType;
    static const std::map<std::string, M, std::less<>> modes{
        {"if", M::If},     {"ifNot", M::IfNot},   {"greater", M::Greater},
        {"less", M::Less}, {"equals", M::Equals}, {"notEqual", M::NotEqual}};
    // The default suits triggers and bools. A condition on an int or float has to state its mode,
    // since "if" fails the check below for those types.
    const std::string name = c.contains("mode") ? Text(c, "mode", where) : "if";
    auto it = modes.find(name);
    if (it == modes.end()) {
        Fail(where + ": unknown condition mode '" + name + "'");
    }
    const M mode = it->second;
    const bool flagMode = mode == M::If || mode == M::IfNot;
    if ((type == P::Trigger && mode != M::If) || (type == P::Bool && !flagMode) ||
        ((type == P::Float || type == P::Int) && flagMode) ||
        (type == P::Float && (mode == M::Equals || mode == M::NotEqual))) {
        Fail(where + ": condition mode '" + name + "' does not suit its parameter");
    }
    return mode;
}

// A cycle of transitions that take no time and wait for no exit time would switch states endlessly.
void CheckInstantCycles(const File::Layer& layer) {
    const int n = static_cast<int>(layer.states.size());
    std::vector<std::vector<int>> next(static_cast<size_t>(n));
    for (const auto& t : layer.transitions) {
        // Conditions are not weighed: A to B on "if" and B to A on "ifNot" of the same bool still
        // count as a cycle when both are instant. A duration above zero or an exit time on one of
        // the two breaks it.
        if (t.duration > 0 || t.hasExitTime) {
            continue;
        }
        for (int from = 0; from < n; ++from) {
            // An any-state transition adds an edge from each state but its own target, or it would
            // be reported as a loop onto itself. Two instant any-state transitions to states 0 and
            // 1 give the edges 1 to 0 and 0 to 1, hence a cycle. An ordinary instant transition
            // from a state to itself does count.
            if ((t.from == -1 && from != t.to) || t.from == from) {
                next[static_cast<size_t>(from)].push_back(t.to);
            }
        }
    }
    std::vector<int> mark(static_cast<size_t>(n), 0); // 0 unseen, 1 on the path, 2 done
    // Depth-first walk; a std::function because the lambda calls itself. Reaching a state marked 1
    // means that the current path has come back to itself. With edges 0 to 1, 1 to 2 and 2 to 0,
    // visit(2) finds state 0 still marked 1 and fails. A state marked 2 was explored without a
    // cycle and is not walked again.
    std::function<void(int)> visit = [&](int s) {
        mark[static_cast<size_t>(s)] = 1;
        for (int to : next[static_cast<size_t>(s)]) {
            if (mark[static_cast<size_t>(to)] == 1) {
                Fail("layer '" + layer.name + "': transitions of zero duration form a cycle through state '" +
                     layer.states[static_cast<size_t>(to)].name + "'");
            }
            if (mark[static_cast<size_t>(to)] == 0) {
                visit(to);
            }
        }
        mark[static_cast<size_t>(s)] = 2;
    };
    // Starts from each unseen state, since some states may not be reachable from state 0.
    for (int s = 0; s < n; ++s) {
        if (mark[static_cast<size_t>(s)] == 0) {
            visit(s);
        }
    }
}

} // namespace

// Used for the clips of a controller, and by AssetBundle and AnimatorOverrideController for
// theirs. It sees a single clip, so checking for duplicate names is up to the caller.
File::Clip File::ParseClip(const json& j) {
    if (!j.is_object()) {
        Fail("a clip is not an object");
    }
    Clip clip;
    clip.name = Text(j, "name", "a clip");
    const std::string where = "clip '" + clip.name + "'";
    clip.length = Number(j, "length", 0, where);
    clip.frameRate = Number(j, "frameRate", 30, where);
    clip.loop = Flag(j, "loop", false, where);
    if (clip.length < 0) {
        Fail(where + ": negative length");
    }
    for (const auto& e : List(j, "events", where)) {
        clip.events.push_back(ParseEvent(e, where));
        // Both ends are allowed: in a clip of length 2 an event at 2 passes and one at 2.1 throws.
        // A clip without a "length" has length 0 and accepts events at time 0 only.
        if (clip.events.back().time < 0 || clip.events.back().time > clip.length) {
            Fail(where + ": event " + clip.events.back().function + " lies outside the clip");
        }
    }
    for (const auto& c : List(j, "curves", where)) {
        clip.curves.push_back(ClipCurve::Parse(c, where));
    }
    return clip;
}

File File::Parse(const json& j) {
    if (!j.is_object()) {
        Fail("an animator controller is a JSON object");
    }
    File file;
    std::map<std::string, int, std::less<>> parameterIndex;
    for (const auto& p : List(j, "parameters", "parameters")) {
        if (!p.is_object()) {
            Fail("a parameter is not an object");
        }
        Parameter param;
        param.name = Text(p, "name", "a parameter");
        const std::string where = "parameter '" + param.name + "'";
        param.type = ParameterTypeOf(Text(p, "type", where), where);
        // A trigger matches none of these branches, so a "default" given for one is ignored.
        if (param.type == ParameterType::Bool) {
            param.defaultBool = Flag(p, "default", false, where);
        } else if (param.type == ParameterType::Int) {
            // A fraction is cut off toward zero: 2.9 becomes 2.
            param.defaultInt = static_cast<int>(Number(p, "default", 0, where));
        } else if (param.type == ParameterType::Float) {
            param.defaultFloat = Number(p, "default", 0, where);
        }
        // The index is the size of the list before the push below, so this must come first.
        // emplace leaves an existing entry alone and reports false, which is how a duplicate
        // shows.
        if (!parameterIndex.emplace(param.name, static_cast<int>(file.parameters.size())).second) {
            Fail("parameter '" + param.name + "' is declared twice");
        }
        file.parameters.push_back(std::move(param));
    }
    // Gathers the clip names for two uses: finding duplicates here, and checking the states' clip
    // names in the layers below.
    std::set<std::string, std::less<>> clipNames;
    for (const auto& c : List(j, "clips", "clips")) {
        file.clips.push_back(ParseClip(c));
        if (!clipNames.insert(file.clips.back().name).second) {
            Fail("clip '" + file.clips.back().name + "' is declared twice");
        }
    }
    const json& layers = List(j, "layers", "layers");
    if (layers.empty()) {
        Fail("an animator controller needs at least one layer");
    }
    for (const auto& l : layers) {
        if (!l.is_object()) {
            Fail("a layer is not an object");
        }
        Layer layer;
        // Only the first layer may leave out its name; later ones must have one. The name becomes
        // the first part of each state's full path, so with the default name a state "Idle" is
        // known as "Base Layer.Idle".
        layer.name = file.layers.empty() && !l.contains("name") ? "Base Layer" : Text(l, "name", "a layer");
        const std::string where = "layer '" + layer.name + "'";
        layer.weight = Number(l, "weight", 1, where);
        layer.ikPass = Flag(l, "ikPass", false, where);
        // An absent or empty text keeps the default, Override.
        const std::string blending = Text(l, "blending", where, false);
        if (blending == "additive") {
            layer.blending = LayerBlending::Additive;
        } else if (!blending.empty() && blending != "override") {
            Fail(where + ": unknown blending '" + blending + "'");
        }
        std::map<std::string, int, std::less<>> stateIndex;
        for (const auto& s : List(l, "states", where)) {
            if (!s.is_object()) {
                Fail(where + ": a state is not an object");
            }
            State state;
            state.name = Text(s, "name", where + ": a state");
            const std::string at = where + " state '" + state.name + "'";
            state.speed = Number(s, "speed", 1, at);
            state.tag = Text(s, "tag", at, false);
            // Leaving the key out is the way to have a state without a clip: state.clip stays null
            // and AnimatorController gives it slot -1. An explicit null is neither a text nor an
            // object and fails below.
            if (auto clip = s.find("clip"); clip != s.end()) {
                if (clip->is_string() && !clipNames.contains(clip->get<std::string>())) {
                    Fail(at + ": unknown clip '" + clip->get<std::string>() + "'");
                }
                if (!clip->is_string() && !(clip->is_object() && clip->contains("asset"))) {
                    Fail(at + ": \"clip\" is neither a clip name nor an asset reference");
                }
                state.clip = *clip;
            }
            // A state loops as its clip does unless it says otherwise. This works for clips of
            // this file only; a clip given by asset reference is not resolved here, so such a
            // state does not loop unless its own "loop" is true.
            bool clipLoops = false;
            if (state.clip.is_string()) {
                for (const Clip& c : file.clips) {
                    clipLoops = clipLoops || (c.name == state.clip.get<std::string>() && c.loop);
                }
            }
            state.loop = Flag(s, "loop", clipLoops, at);
            // The index recorded is the one the state gets from the push below. Transitions and
            // the default state refer to states by it, so the order of layer.states must not
            // change afterwards.
            if (!stateIndex.emplace(state.name, static_cast<int>(layer.states.size())).second) {
                Fail(at + " is declared twice");
            }
            layer.states.push_back(std::move(state));
        }
        if (layer.states.empty()) {
            Fail(where + " has no states");
        }
        // Used only after all states of the layer are read, so a transition may name a state that
        // stands later in the file.
        auto stateOf = [&](const std::string& name, const std::string& at) {
            auto it = stateIndex.find(name);
            if (it == stateIndex.end()) {
                Fail(where + ": " + at + " names an unknown state '" + name + "'");
            }
            return it->second;
        };
        // Without the key, defaultState stays 0, the first state listed.
        if (l.contains("defaultState")) {
            layer.defaultState = stateOf(Text(l, "defaultState", where), "the default state");
        }
        // Reads either list of the layer. Entries of "anyState" need no "from" and get the index
        // -1; "any state" then serves just as wording for the messages.
        auto readTransitions = [&](const json& list, bool anyState) {
            for (const auto& t : list) {
                if (!t.is_object()) {
                    Fail(where + ": a transition is not an object");
                }
                Transition tr;
                const std::string to = Text(t, "to", where + ": a transition");
                const std::string from = anyState ? "any state" : Text(t, "from", where + ": a transition");
                const std::string at = "the transition from " + from + " to '" + to + "'";
                tr.from = anyState ? -1 : stateOf(from, at);
                tr.to = stateOf(to, at);
                tr.duration = Number(t, "duration", 0, where + ": " + at);
                tr.offset = Number(t, "offset", 0, where + ": " + at);
                tr.interruptible = Flag(t, "interruptible", false, where + ": " + at);
                // The presence of the key matters, not its value: an exit time of 0 still sets
                // hasExitTime and so also satisfies the check for a missing trigger below.
                if (t.contains("exitTime")) {
                    tr.hasExitTime = true;
                    tr.exitTime = Number(t, "exitTime", 0, where + ": " + at);
                }
                if (tr.duration < 0 || tr.exitTime < 0) {
                    Fail(where + ": " + at + " has a negative time");
                }
                for (const auto& c : List(t, "conditions", where + ": " + at)) {
                    if (!c.is_object()) {
                        Fail(where + ": " + at + ": a condition is not an object");
                    }
                    Condition cond;
                    const std::string name = Text(c, "parameter", where + ": " + at + ": a condition");
                    auto p = parameterIndex.find(name);
                    if (p == parameterIndex.end()) {
                        Fail(where + ": " + at + " tests an unknown parameter '" + name + "'");
                    }
                    cond.parameter = p->second;
                    // Conditions refer to parameters by position in file.parameters, and the type
                    // found there decides which modes are allowed. This is why parameters are read
                    // before layers.
                    cond.mode =
                        ModeOf(c, file.parameters[static_cast<size_t>(p->second)].type, where + ": " + at);
                    cond.threshold = Number(c, "threshold", 0, where + ": " + at);
                    tr.conditions.push_back(cond);
                }
                // With neither, nothing in the file would say when the transition is to happen.
                if (tr.conditions.empty() && !tr.hasExitTime) {
                    Fail(where + ": " + at + " has neither conditions nor an exit time");
                }
                layer.transitions.push_back(std::move(tr));
            }
        };
        // Both calls append to layer.transitions, so their order is what puts any-state
        // transitions first.
        readTransitions(List(l, "anyState", where), true);
        readTransitions(List(l, "transitions", where), false);
        // Needs both transition lists, as a cycle may combine any-state and ordinary transitions.
        CheckInstantCycles(layer);
        file.layers.push_back(std::move(layer));
    }
    return file;
}

} // namespace Engine
