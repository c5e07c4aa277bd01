/*
 * Builds an animation state machine in memory and checks it before use. The Add functions append
 * parameters, states and transitions that refer to each other by name, and each of them marks the
 * controller as not compiled. Compile then validates the whole set, stores name hashes and
 * replaces the names by indices, stopping at the first problem with a text that says where it
 * lies. It works in the order parameters, states, default state, transitions, because the later
 * steps look names up through hashes stored by the earlier ones.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

bool Finite(float value)
{
    return std::isfinite(value);
}

// Which parameter kinds a condition mode may test.
bool ModeFits(ConditionMode mode, AnimatorParameterType type)
{
    switch (mode) {
    case ConditionMode::If:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // A trigger is refused here, so a transition can wait for a trigger to be set but not for it
    // to be unset.
    case ConditionMode::IfNot:
        return type == AnimatorParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case ConditionMode::Equals:
    // Exact comparison is kept to ints; a float can only be tested with Greater or Less.
    case ConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

// Gives the spelling used in Compile's error about a mode that does not fit its parameter; "?"
// covers a value outside the enum.
const char* ModeName(ConditionMode mode)
{
    switch (mode) {
    case ConditionMode::If: return "if";
    case ConditionMode::IfNot: return "ifNot";
    case ConditionMode::Greater: return "greater";
    case ConditionMode::Less: return "less";
    case ConditionMode::Equals: return "equals";
    case ConditionMode::NotEqual: return "notEqual";
    }
    return "?";
}

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type)
{
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Stores the name unresolved and returns the transition so that calls can be chained. It does not
// touch the controller's compiled flag, so conditions belong before Compile, which fills in the
// parameter index.
AnimatorTransition& AnimatorTransition::AddCondition(std::string parameterName, ConditionMode mode, float value)
{
    AnimatorCondition condition;
    condition.parameter = std::move(parameterName);
    condition.mode = mode;
    condition.threshold = value;
    conditions.push_back(std::move(condition));
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime)
{
    // Both fields are set together because Compile looks at exitTime only when hasExitTime is
    // true.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::Duration(float value, bool inSeconds)
{
    duration = value;
    fixedDuration = inSeconds;
    return *this;
}

// Returns the stored element so the caller can fill in the rest. Finish with that reference before
// adding another parameter, since growing the list may move its elements.
AnimatorParameter& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type)
{
    compiled_ = false;
    AnimatorParameter parameter;
    parameter.name = std::move(parameterName);
    parameter.type = type;
    parameters.push_back(std::move(parameter));
    return parameters.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClip clip)
{
    compiled_ = false;
    AnimatorState state;
    state.name = std::move(stateName);
    // This clip counts only while the motion is not a blend tree; for a blend tree Compile checks
    // the children's clips instead.
    state.motion.clip = std::move(clip);
    states.push_back(std::move(state));
    return states.back();
}

// The names are not looked up here, so a transition may be added before the states it joins.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to)
{
    compiled_ = false;
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transitions.push_back(std::move(transition));
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to)
{
    // An empty source name is what marks an any-state transition; Compile turns it into the index
    // -1.
    return AddTransition(std::string(), std::move(to));
}

// 32-bit FNV-1a. The unsigned arithmetic wraps by definition, and the result can be negative as an
// int: "a" gives 0xE40C292C, which is -468965076.
int AnimatorController::StringToHash(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash is the same whether
        // char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Scans for the parameter and returns its index, or -1. The hash comparison skips most string
// comparisons, and the name decides, so a hash collision cannot return the wrong entry. It depends
// on the hashes that Compile stores.
int AnimatorController::FindParameter(std::string_view parameterName) const
{
    const int hash = StringToHash(parameterName);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash && parameters[i].name == parameterName)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const
{
    const int hash = StringToHash(stateName);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash && states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::CompileClip(AnimationClip& clip, const std::string& where, std::string& error)
{
    if (!Finite(clip.length) || clip.length <= 0.0f) {
        error = where + ": clip length must be above 0 seconds";
        return false;
    }
    if (!Finite(clip.velocity.x) || !Finite(clip.velocity.y) || !Finite(clip.velocity.z) || !Finite(clip.angularSpeed)) {
        error = where + ": root motion must be finite";
        return false;
    }
    // Puts events in time order; the stable sort keeps events with equal times in the order they
    // were declared.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimationEvent& event : clip.events) {
        if (!(event.time >= 0.0f && event.time <= 1.0f)) {
            error = where + ": event " + Quoted(event.call) + ": time must be a normalised time from 0 to 1";
            return false;
        }
        if (event.call.empty()) {
            error = where + ": an event needs the name of the operation it calls";
            return false;
        }
        event.arg = EventArg{};
        event.arg.intValue = event.intArg;
        event.arg.floatValue = event.floatArg;
        // The bool argument has no source field of its own: an intArg of 0 gives false, any other
        // value true.
        event.arg.boolValue = event.intArg != 0;
        event.arg.stringValue = event.stringArg;
        // Numbered after sorting and across all clips of the controller, so no two events share an
        // index. If the first clip has 2 events and the next has 3, they get 0 to 1 and 2 to 4.
        event.index = eventCount_++;
    }
    return true;
}

// Returns false at the first problem, with the reason in `error` and the controller left
// uncompiled; on success `error` is not written. It may be run again after changes, since derived
// data is reset or overwritten as it goes.
bool AnimatorController::Compile(std::string& error)
{
    compiled_ = false;
    eventCount_ = 0;
    anyState_.clear();
    if (states.empty()) {
        error = "a controller needs at least one state";
        return false;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter& parameter = parameters[i];
        if (parameter.name.empty()) {
            error = "parameter " + std::to_string(i) + ": a parameter needs a name";
            return false;
        }
        // Duplicates are refused because a lookup returns the first match, which would leave the
        // second entry unreachable by name.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == parameter.name) {
                error = "parameter " + Quoted(parameter.name) + " is declared twice";
                return false;
            }
        }
        // Must be stored before the states are handled, as FindParameter compares it when a blend
        // tree names its parameter.
        parameter.hash = StringToHash(parameter.name);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = states[i];
        const std::string where = "state " + Quoted(state.name);
        if (state.name.empty()) {
            error = "state " + std::to_string(i) + ": a state needs a name";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (states[j].name == state.name) {
                error = where + " is declared twice";
                return false;
            }
        }
        state.hash = StringToHash(state.name);
        // Emptied so that a second Compile does not list the same transitions twice.
        state.transitions.clear();
        if (!Finite(state.speed) || state.speed < 0.0f) {
            error = where + ": speed must be 0 or more";
            return false;
        }
        AnimatorMotion& motion = state.motion;
        if (motion.IsBlendTree()) {
            motion.blendParameterIndex = FindParameter(motion.blendParameter);
            if (motion.blendParameterIndex < 0) {
                error = where + ": blend tree: no parameter " + Quoted(motion.blendParameter);
                return false;
            }
            if (parameters[static_cast<std::size_t>(motion.blendParameterIndex)].type != AnimatorParameterType::Float) {
                error = where + ": blend tree: parameter " + Quoted(motion.blendParameter) + " is not a float";
                return false;
            }
            for (std::size_t c = 0; c < motion.children.size(); ++c) {
                const std::string child = where + ": blend tree child " + std::to_string(c);
                // Strict increase means neighbouring thresholds differ, so the span between them
                // is never zero wide. 0, 1.5, 3 passes; 0, 2, 2 fails at child 2.
                if (!Finite(motion.children[c].threshold) ||
                    (c > 0 && !(motion.children[c].threshold > motion.children[c - 1].threshold))) {
                    error = child + ": thresholds must be finite and strictly increasing";
                    return false;
                }
                if (!CompileClip(motion.children[c].clip, child, error))
                    return false;
            }
        } else {
            // Clears an index left by an earlier Compile in which this state was a blend tree.
            motion.blendParameterIndex = -1;
            if (!CompileClip(motion.clip, where, error))
                return false;
        }
        for (const BehaviourFactory& behaviour : state.behaviours) {
            if (!behaviour.create) {
                error = where + ": behaviour " + Quoted(behaviour.type) + " has no way to be made";
                return false;
            }
        }
    }
    if (defaultState.empty()) {
        // With no default named, the first state added is used; the check at the top guarantees
        // that it exists.
        defaultIndex_ = 0;
    } else {
        defaultIndex_ = FindState(defaultState);
        if (defaultIndex_ < 0) {
            error = "default state: no state " + Quoted(defaultState);
            return false;
        }
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& transition = transitions[i];
        const std::string where =
            "transition " + (transition.from.empty() ? std::string("from any state") : Quoted(transition.from)) +
            " -> " + Quoted(transition.to);
        transition.fromIndex = transition.from.empty() ? -1 : FindState(transition.from);
        // FindState also returns -1 for an unknown name, so the empty source name is what tells an
        // any-state transition from a misspelt one.
        if (!transition.from.empty() && transition.fromIndex < 0) {
            error = where + ": no state " + Quoted(transition.from);
            return false;
        }
        transition.toIndex = FindState(transition.to);
        if (transition.toIndex < 0) {
            error = where + ": no state " + Quoted(transition.to);
            return false;
        }
        // With neither, nothing would hold the transition back.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            error = where + ": needs a condition or an exit time";
            return false;
        }
        if (!Finite(transition.duration) || transition.duration < 0.0f) {
            error = where + ": duration must be 0 or more";
            return false;
        }
        // There is no upper limit, because normalised time counts whole loops: 2.5 means halfway
        // through the third.
        if (transition.hasExitTime && (!Finite(transition.exitTime) || transition.exitTime < 0.0f)) {
            error = where + ": exit time must be 0 or more";
            return false;
        }
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(transition.offset >= 0.0f && transition.offset <= 1.0f)) {
            error = where + ": offset must be a normalised time from 0 to 1";
            return false;
        }
        for (AnimatorCondition& condition : transition.conditions) {
            condition.parameterIndex = FindParameter(condition.parameter);
            if (condition.parameterIndex < 0) {
                error = where + ": condition on no parameter " + Quoted(condition.parameter);
                return false;
            }
            const AnimatorParameterType type = parameters[static_cast<std::size_t>(condition.parameterIndex)].type;
            if (!ModeFits(condition.mode, type)) {
                error = where + ": condition \"" + ModeName(condition.mode) + "\" cannot test the " +
                        AnimatorParameterTypeName(type) + " parameter " + Quoted(condition.parameter);
                return false;
            }
            if (!Finite(condition.threshold)) {
                error = where + ": condition threshold must be finite";
                return false;
            }
        }
        // Indices are appended in declaration order, which keeps file order within each list. With
        // 0: Idle to Run, 1: any to Hit, 2: Idle to Jump, Idle gets 0 and 2 and the any-state list
        // gets 1.
        if (transition.fromIndex < 0)
            anyState_.push_back(static_cast<int>(i));
        else
            states[static_cast<std::size_t>(transition.fromIndex)].transitions.push_back(static_cast<int>(i));
    }
    // Set only after every check has passed, so an early return leaves the flag false.
    compiled_ = true;
    return true;
}

}  // namespace engine
