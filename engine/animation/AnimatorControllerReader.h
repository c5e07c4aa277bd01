#pragma once
// Reads an animator controller file (content/animators/<Name>.controller.json) and compiles it.
// Every fault (bad JSON, an unknown key, a value of the wrong type, an unknown state, parameter or
// behaviour class) is one error "<file>: <place>: <what>" and no controller.
//
//   {
//     "parameters": { "Walk": "float", "OnGround": {"type": "bool", "default": true}, "Attack": "trigger" },
//     "defaultState": "Idle",
//     "states": [
//       { "name": "Idle", "clip": {"length": 2.0, "loop": true},
//         "transitions": [ {"to": "Move", "conditions": [{"param": "Walk", "greater": 0.1}], "duration": 0.25} ] },
//       { "name": "Move",
//         "blendTree": {"parameter": "Walk", "children": [
//             {"threshold": 0, "clip": {"length": 1.0, "velocity": [0, 0, 1]}},
//             {"threshold": 1, "clip": {"length": 0.8, "velocity": [0, 0, 4],
//                                       "events": [{"time": 0.5, "call": "Footstep", "int": 1}]}} ]},
//         "behaviours": [ {"type": "m_AnimatorSetBool", "fields": {"BoolString": "Dash", "BoolEnterValue": true}} ],
//         "transitions": [ {"to": "Idle", "conditions": [{"param": "Walk", "less": 0.1}],
//                           "exitTime": 0.9, "duration": 0.5, "fixedDuration": false} ] }
//     ],
//     "anyState": [ {"to": "Idle", "conditions": [{"param": "Attack"}], "canTransitionToSelf": false} ]
//   }
//
// A condition is {"param": P} (a trigger is set or a bool is true), {"param": P, "is": bool},
// {"param": P, "greater": x}, {"param": P, "less": x}, {"param": P, "equals": n} or
// {"param": P, "notEqual": n}. A transition has an exit time when it gives "exitTime" (or
// "hasExitTime": true, exit time 1); its "duration" is 0 (a cut) unless given, in seconds unless
// "fixedDuration" is false. A clip defaults to 1 s, looping, without root motion; a state without
// "clip" or "blendTree" plays such a clip. One state machine per file: there are no layers.
// Any object may carry a "comment" string.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"

namespace engine {

class BehaviourRegistry;
class Engine;

class AnimatorControllerReader {
public:
    // The controller in the file at `path`, named `name`; null with `error` set on any fault.
    static std::shared_ptr<const AnimatorController> ReadFile(Engine& engine, const BehaviourRegistry& behaviours,
                                                              const std::string& path, const std::string& name,
                                                              std::string& error);
    // The same for a parsed document; `file` is the name used in messages.
    static std::shared_ptr<const AnimatorController> Read(Engine& engine, const BehaviourRegistry& behaviours,
                                                          const nlohmann::json& document, const std::string& file,
                                                          const std::string& name, std::string& error);
};

}  // namespace engine
