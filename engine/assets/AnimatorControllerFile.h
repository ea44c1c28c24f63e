#pragma once

#include "engine/assets/ClipCurve.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

// The animator controller source format (tools/README.md), read by the packer to check it and by the
// engine to build the controller. Parse throws std::runtime_error naming the fault.
class AnimatorControllerFile {
public:
    enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
    enum class ConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

    struct Event {
        float time = 0;
        std::string function;
        enum class Argument { None, Int, Float, String, Object } argument = Argument::None;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
        nlohmann::json objectValue; // an asset reference
    };
    struct Clip {
        std::string name;
        float length = 0;
        float frameRate = 30;
        bool loop = false;
        std::vector<Event> events;
        std::vector<ClipCurve> curves;
    };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0; // index into parameters
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // state index in the layer; -1 for any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0; // normalised
        float duration = 0; // seconds
        float offset = 0;   // normalised start time of the target
        // Whether, during its cross-fade, the transitions of its target state (and any-state ones) may
        // take over.
        bool interruptible = false;
    };
    struct State {
        std::string name;
        nlohmann::json clip; // a clip name of "clips", an asset reference, or null
        float speed = 1;
        bool loop = false;
        std::string tag;
    };
    // What a layer is besides its states.
    enum class LayerBlending { Override, Additive };
    struct LayerSettings {
        std::string name;
        int defaultState = 0;
        float weight = 1; // the base layer always counts fully
        LayerBlending blending = LayerBlending::Override;
        bool ikPass = false;
        std::vector<Transition> transitions; // any-state transitions first, then in file order
    };
    struct Layer : LayerSettings {
        std::vector<State> states;
    };

    std::vector<Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<Layer> layers;

    static AnimatorControllerFile Parse(const nlohmann::json& json);
    // One clip entry, as in clip sets and the clip lists of controllers.
    static Clip ParseClip(const nlohmann::json& json);
};

} // namespace Engine
