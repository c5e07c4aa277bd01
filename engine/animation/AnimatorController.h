#pragma once
// An animator controller: the parameters, states and transitions of one state machine. Loaded
// from content/animators/<Name>.controller.json (AnimatorControllerReader) or built in code, then
// compiled once; a compiled controller is read-only and shared by every animator that uses it.
//
//   AnimatorController c;
//   c.AddParameter("Walk", AnimatorParameterType::Float);
//   c.AddState("Idle");
//   c.AddState("Walk", walkClip);
//   c.AddTransition("Idle", "Walk").AddCondition("Walk", ConditionMode::Greater, 0.1f);
//   std::string error;
//   if (!c.Compile(error)) ...

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools only; triggers start clear

    int hash = 0;  // filled by Compile
};

// If / IfNot: a bool is true / false, or (If) a trigger is set. Greater / Less: a float or int
// parameter is strictly above / below the threshold. Equals / NotEqual: an int parameter.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    int parameterIndex = -1;  // filled by Compile
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the source's normalised time reaches it: below 1
    // once in every loop when the fraction passes it, from 1 on whenever the time is at or past it.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;       // length of the cross-fade; 0 switches at once
    bool fixedDuration = true;   // duration in seconds, else in units of the source state's length
    float offset = 0.0f;         // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only: may restart the current state

    // Filled by Compile.
    int fromIndex = -1;
    int toIndex = -1;

    AnimatorTransition& AddCondition(std::string parameterName, ConditionMode mode, float value = 0.0f);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Duration(float value, bool inSeconds = true);
};

// Makes each animator its own copy of a behaviour attached to a state.
struct BehaviourFactory {
    std::string type;  // the class's registered name, for messages
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;

    // A factory that copies `prototype` for every animator.
    template <class T>
    static BehaviourFactory Of(T prototype, std::string typeName = "code");
};

struct AnimatorState {
    std::string name;
    AnimatorMotion motion;  // a state without clip plays a still 1 s loop
    float speed = 1.0f;     // >= 0, multiplies the animator's speed for this state
    std::vector<BehaviourFactory> behaviours;

    // Filled by Compile.
    int hash = 0;
    std::vector<int> transitions;  // indices into the controller's transitions, from this state, in order
};

class AnimatorController {
public:
    std::string name;  // asset name, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;  // from states and from any state, in priority order

    AnimatorParameter& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorState& AddState(std::string stateName, AnimationClip clip = {});
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    // Checks names, ranges and kinds and resolves names to indices. On failure `error` names the
    // place (e.g. `transition "Idle" -> "Rol": no state "Rol"`) and the controller stays uncompiled.
    bool Compile(std::string& error);
    bool compiled() const { return compiled_; }

    // Lookups on a compiled controller; -1 when there is none. No allocation.
    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    int defaultStateIndex() const { return defaultIndex_; }
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    int eventCount() const { return eventCount_; }

    // 32-bit FNV-1a of the name, as an int; the same value as Animator::StringToHash.
    static int StringToHash(std::string_view text);

private:
    bool CompileClip(AnimationClip& clip, const std::string& where, std::string& error);

    int defaultIndex_ = -1;
    std::vector<int> anyState_;
    int eventCount_ = 0;
    bool compiled_ = false;
};

template <class T>
BehaviourFactory BehaviourFactory::Of(T prototype, std::string typeName)
{
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "a state behaviour derives from StateMachineBehaviour");
    auto shared = std::make_shared<const T>(std::move(prototype));
    return {std::move(typeName), [shared] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>(*shared)); }};
}

}  // namespace engine
