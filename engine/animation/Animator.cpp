/*
 * Plays a controller's state machine on one game object and turns it into behaviour calls,
 * animation events and root motion. Parameter setters store values and Play or CrossFade store a
 * single request; Step, run by Evaluate once per frame, acts on them in a fixed order. Most of its
 * stages call game code that may destroy the animator, so the helpers return false once it is gone
 * and the callers return without touching a member. A controller set during Step is parked and
 * bound afterwards, which keeps state and parameter indices valid for the whole step.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeindex>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Critically damped approach of `current` to `target` taking about `smoothTime` seconds, over `dt`
// seconds; `velocity` carries over between calls. Never overshoots the target, and lands on it
// once within rounding of it (float steps would otherwise stall one unit in the last place short).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // The floor keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    // From 0 at rest towards 1 with smoothTime and dt both 0.1, x is 2, decay is 1 / 6.8 and the
    // result is 1 - 3 / 6.8, about 0.56.
    float output = target + (change + temp) * decay;
    // The first test is true when the output has passed the target from either side: rising, both
    // comparisons are true; falling, both are false. Dropping the velocity keeps the value at rest
    // there.
    if ((target - current > 0.0f) == (output > target) || Mathf::Approximately(output, target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// Share of this frame during which a clip still moved: a clip that does not loop stops at its end.
float RunningShare(const AnimationClip& clip, double from, double to)
{
    if (clip.loop || to <= 1.0)
        return 1.0f;
    if (from >= 1.0 || to <= from)
        return 0.0f;
    // A step from 0.9 to 1.1 moves only until 1.0, so half of it counts.
    return static_cast<float>((1.0 - from) / (to - from));
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// --- parameters ---

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* kind) const
{
    // Without a controller the lookup fails silently; the warning below is for a controller that
    // lacks the name or holds it with another type.
    if (!controller_)
        return -1;
    const int index = controller_->FindParameter(name);
    if (index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == type)
        return index;
    Warn(name, std::string("has no ") + kind + " parameter \"" + std::string(name) + "\"");
    return -1;
}

// Accepts a parameter of any type and logs nothing, so it suits probing before a set.
bool Animator::HasParameter(std::string_view name) const
{
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value)
{
    const int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    if (i >= 0)
        parameters_[static_cast<std::size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}

void Animator::SetFloat(std::string_view name, float value)
{
    const int i = Parameter(name, AnimatorParameterType::Float, "float");
    if (i < 0)
        return;
    ParameterValue& parameter = parameters_[static_cast<std::size_t>(i)];
    parameter.value = value;
    // An immediate set discards the damping speed, so a later damped call starts from rest instead
    // of continuing an old movement.
    parameter.velocity = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime)
{
    const int i = Parameter(name, AnimatorParameterType::Float, "float");
    // Written as a negation so that a NaN delta is refused along with zero and negative ones.
    if (i < 0 || !(deltaTime > 0.0f))
        return;
    ParameterValue& parameter = parameters_[static_cast<std::size_t>(i)];
    if (!(dampTime > 0.0f)) {
        parameter.value = value;
        parameter.velocity = 0.0f;
        return;
    }
    // Covers only this call's part of the way, so the caller repeats it with the same target until
    // the value arrives.
    parameter.value = SmoothDamp(parameter.value, value, parameter.velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = Parameter(name, AnimatorParameterType::Float, "float");
    return i < 0 ? 0.0f : parameters_[static_cast<std::size_t>(i)].value;
}

void Animator::SetInteger(std::string_view name, int value)
{
    const int i = Parameter(name, AnimatorParameterType::Int, "int");
    if (i >= 0)
        parameters_[static_cast<std::size_t>(i)].integer = value;
}

int Animator::GetInteger(std::string_view name) const
{
    const int i = Parameter(name, AnimatorParameterType::Int, "int");
    return i < 0 ? 0 : parameters_[static_cast<std::size_t>(i)].integer;
}

// The flag stays up across frames until a transition conditioned on it is taken, ResetTrigger
// lowers it, or a new controller is bound.
void Animator::SetTrigger(std::string_view name)
{
    const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0)
        parameters_[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0)
        parameters_[static_cast<std::size_t>(i)].flag = false;
}

// --- states ---

int Animator::State(std::string_view name) const
{
    if (!controller_)
        return -1;
    const int index = controller_->FindState(name);
    if (index < 0)
        Warn(name, "has no state \"" + std::string(name) + "\"");
    return index;
}

void Animator::QueueRequest(RequestKind kind, std::string_view stateName, float time, float duration, bool fixed)
{
    const int state = State(stateName);
    if (state < 0)
        return;
    // There is one slot, so a later request made before the next Step replaces an earlier one. A
    // request for an unknown state returned above and leaves the slot as it was.
    pending_ = {kind, state, time, std::max(0.0f, duration), fixed};
}

void Animator::Play(std::string_view stateName, float normalizedTime)
{
    // The time has no upper limit: 2.5 starts halfway through the third loop. The duration and the
    // fixed flag are not read for this kind of request.
    QueueRequest(RequestKind::Play, stateName, std::max(0.0f, normalizedTime), 0.0f, true);
}

// The duration is a share of the length of the state being left, worked out when the request is
// applied, not here.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, float normalizedOffset)
{
    QueueRequest(RequestKind::CrossFade, stateName, Mathf::Clamp01(normalizedOffset), normalizedDuration, false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, float normalizedOffset)
{
    QueueRequest(RequestKind::CrossFade, stateName, Mathf::Clamp01(normalizedOffset), seconds, true);
}

bool Animator::HasState(std::string_view stateName) const
{
    return controller_ && controller_->FindState(stateName) >= 0;
}

// During a fade this is still the state being left; GetNextStateInfo gives the one coming in.
AnimatorStateInfo Animator::GetCurrentStateInfo() const
{
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const
{
    return fading_ ? Info(next_) : AnimatorStateInfo{};
}

float Animator::transitionWeight() const
{
    if (!fading_)
        return 0.0f;
    // A 0.2 s fade that has run 0.05 s gives 0.25. A zero duration counts as complete, which also
    // avoids dividing by zero.
    return fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
}

// --- controller ---

std::shared_ptr<const AnimatorController> Animator::stateMachine()
{
    // Loads the named controller on demand, so callers need not wait for OnEnable or the first
    // evaluation.
    if (!resolved_) {
        if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
            Resolve(*system);
    }
    // A caller that has just replaced the controller during a step gets its replacement back,
    // although the old one is still playing.
    return controllerPending_ ? pendingController_ : controller_;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> replacement)
{
    // An explicit controller, even null, stops Resolve from later loading the named one over it.
    resolved_ = true;
    if (replacement && !replacement->compiled()) {
        engine().debug.LogError("Animator \"" + gameObject().name() + "\": controller \"" + replacement->name +
                                "\" was not compiled; the animator stays still");
        replacement = nullptr;
    }
    // Step holds references and indices into the bound controller, so the swap waits until
    // Evaluate has finished it. If several are set in one step, the last wins.
    if (evaluating_) {
        controllerPending_ = true;
        pendingController_ = std::move(replacement);
        return;
    }
    Bind(std::move(replacement));
}

// Starts from scratch: parameter values, fades, pending requests and the records of warnings
// already given all belong to the old controller and go with it.
void Animator::Bind(std::shared_ptr<const AnimatorController> replacement)
{
    controller_ = std::move(replacement);
    parameters_.clear();
    behaviours_.clear();
    eventWarned_.clear();
    nameWarned_.clear();
    current_ = {};
    next_ = {};
    fading_ = false;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = 0.0f;
    pending_ = {};
    deltaPosition_ = Vector3(0.0f);
    deltaRotation_ = Quat::identity;
    velocity_ = Vector3(0.0f);
    if (!controller_)
        return;
    for (const AnimatorParameter& parameter : controller_->parameters) {
        ParameterValue value;
        value.value = parameter.defaultFloat;
        value.integer = parameter.defaultInt;
        // A trigger starts lowered whatever default it carries; only a bool takes its default.
        value.flag = parameter.type == AnimatorParameterType::Bool && parameter.defaultBool;
        parameters_.push_back(value);
    }
    behaviours_.resize(controller_->states.size());
    for (std::size_t i = 0; i < controller_->states.size(); ++i) {
        // The controller is shared between animators, so each animator creates its own behaviour
        // instances, kept in the order the state lists them.
        for (const BehaviourFactory& factory : controller_->states[i].behaviours)
            behaviours_[i].push_back(factory.create());
    }
    // One flag per event, indexed by the event's number within the controller, limits the
    // missing-receiver warning to once per event.
    eventWarned_.assign(static_cast<std::size_t>(controller_->eventCount()), 0);
    current_ = {controller_->defaultStateIndex(), 0.0, true};
    // Runs last because the entered behaviours may already read parameters or queue a request.
    CallEnter(current_);
}

// --- lifecycle ---

void Animator::OnEnable()
{
    AnimationSystem* system = engine().GetSystem<AnimationSystem>();
    if (!system) {
        // An engine without animation (some tests) leaves animators still; only one that names a
        // controller, which then cannot play, says so, once.
        if (!resolved_ && !controller.empty()) {
            resolved_ = true;
            engine().debug.LogError("Animator \"" + gameObject().name() + "\": the engine has no AnimationSystem to play \"" +
                                    controller + "\"");
        }
        return;
    }
    Resolve(*system);
    system->Register(*this);
    // Remembers that there is an entry to remove; OnDisable does nothing for an animator that
    // found no system.
    registered_ = true;
}

void Animator::Resolve(AnimationSystem& system)
{
    // An empty name does not count as resolved, so a name filled in later is still picked up by
    // the next evaluation.
    if (resolved_ || controller.empty())
        return;
    // Set before loading, so a bad file is reported once and not every frame.
    resolved_ = true;
    std::string error;
    std::shared_ptr<const AnimatorController> loaded = system.LoadController(engine(), controller, error);
    if (loaded)
        Bind(std::move(loaded));
    else
        engine().debug.LogError("Animator \"" + gameObject().name() + "\": " + error);
}

// Leaves the playing state and parameters alone. Enabling again does not rebind, so the animator
// continues where it stopped.
void Animator::OnDisable()
{
    if (!registered_)
        return;
    registered_ = false;
    if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
        system->Unregister(*this);
}

// --- evaluation ---

void Animator::Evaluate(AnimationSystem& system, float dt)
{
    Resolve(system);
    // The flag also blocks a nested call made by game code that Step itself is running.
    if (!controller_ || evaluating_)
        return;
    // Turns empty when the animator is destroyed, and being a local it can still be tested
    // afterwards.
    const Ref<Animator> self(this);
    evaluating_ = true;
    Step(dt);
    if (!self)
        return;  // destroyed by the game code it called
    evaluating_ = false;
    if (controllerPending_) {
        // Cleared before binding, so stateMachine already reports the newly bound controller to
        // the behaviours entered there.
        controllerPending_ = false;
        Bind(std::move(pendingController_));
        pendingController_ = nullptr;
    }
}

// Returns false as soon as the animator has been destroyed or is no longer active and enabled; the
// remaining stages are then skipped.
bool Animator::Step(float dt)
{
    // A negative time step or animator speed counts as zero.
    const float step = std::max(0.0f, dt) * std::max(0.0f, speed);

    // 1. Time and root motion.
    Advanced advanced[2];
    Vector3 local(0.0f);
    float turn = 0.0f;
    if (fading_)
        fadeElapsed_ += step;
    // Taken after the elapsed time has grown, so it is the weight at the end of this frame. At
    // 0.25 the old state adds 0.75 of its motion and the new one 0.25.
    const float weight = transitionWeight();
    Advance(current_, step, 1.0f - weight, advanced[0], local, turn);
    if (fading_)
        Advance(next_, step, weight, advanced[1], local, turn);
    const Quaternion rotation = transform().rotation();
    deltaPosition_ = rotation * (local * step);
    // Wrapping the local turn between the rotation and its inverse expresses it in world space.
    // Multiplying it onto the rotation from the left, as HandOnRootMotion does, then equals
    // turning about the object's own up axis.
    deltaRotation_ = Quat::Normalize(rotation * Quat::AngleAxis(turn * step, Vector3(0, 1, 0)) * Quat::Inverse(rotation));
    // Divides by the frame's dt and not by the scaled step, so an animator at speed 2 reports
    // twice the clip's velocity.
    velocity_ = dt > 0.0f ? deltaPosition_ / dt : Vector3(0.0f);

    // 2. Behaviours of the playing states; 3. the end of a finished fade.
    if (!CallUpdate(current_) || (fading_ && !CallUpdate(next_)) || !isActiveAndEnabled())
        return false;
    bool fadeEnded = false;
    if (fading_ && fadeElapsed_ >= fadeDuration_) {
        fadeEnded = true;
        if (!FinishFade() || !isActiveAndEnabled())
            return false;
    }

    // 4. A request from game code, else the state machine's own transitions.
    const Request request = pending_;
    // Emptied before it is applied, so a request made by a behaviour from here on is kept for the
    // next step, while one made in the updates above is served now.
    pending_ = {};
    bool changed = false;
    if (!ApplyRequest(request, changed) || !isActiveAndEnabled())
        return false;
    // The state machine starts nothing while a fade is running or in a step where a request took
    // effect; only game code can cut a fade short.
    if (!changed && !fading_) {
        // When a fade has just ended, the current state is the one that was advanced second, and
        // exit times must be tested against its own time span.
        const Advanced& record = fadeEnded ? advanced[1] : advanced[0];
        const AnimatorTransition* chosen = nullptr;
        for (int index : controller_->anyStateTransitions()) {
            const AnimatorTransition& transition = controller_->transitions[static_cast<std::size_t>(index)];
            // Any-state transitions are tried before the state's own, and the first ready one
            // wins. One leading back to the playing state needs explicit permission, or it could
            // restart that state again and again.
            if ((transition.toIndex != current_.state || transition.canTransitionToSelf) && Ready(transition, record)) {
                chosen = &transition;
                break;
            }
        }
        if (!chosen) {
            for (int index : controller_->states[static_cast<std::size_t>(current_.state)].transitions) {
                const AnimatorTransition& transition = controller_->transitions[static_cast<std::size_t>(index)];
                if (Ready(transition, record)) {
                    chosen = &transition;
                    break;
                }
            }
        }
        if (chosen) {
            // Triggers are lowered before the fade starts, so one raised by a behaviour entered in
            // StartFade is not lost.
            Take(*chosen);
            const float seconds = chosen->fixedDuration
                                      ? chosen->duration
                                      : chosen->duration * Length(controller_->states[static_cast<std::size_t>(current_.state)]);
            if (!StartFade(chosen->toIndex, seconds, chosen->offset) || !isActiveAndEnabled())
                return false;
        }
    }

    // 5. Events passed this frame, also of a state left on the way; 6. root motion.
    for (const Advanced& record : advanced) {
        // A negative state marks a record not filled this frame. A state entered during this step
        // has no record yet, so its first events come with the next step.
        if (record.state >= 0 && (!FireEvents(record) || !isActiveAndEnabled()))
            return false;
    }
    return HandOnRootMotion();
}

void Animator::Advance(Playing& slot, float dt, float weight, Advanced& record, Vector3& velocity, float& turn)
{
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(slot.state)];
    const double from = slot.time;
    // Normalised time keeps counting across loops: 0.5 s at speed 1 in a 2 s clip adds 0.25, and
    // 2.25 means a quarter into the third loop.
    const double to = from + static_cast<double>(dt) * state.speed / Length(state);
    // Notes which child weighs most now, so the events fired at the end of the step come from it
    // even if a behaviour changes the blend parameter meanwhile.
    HeaviestClip(state, record.child);
    record.state = slot.state;
    record.from = from;
    record.to = to;
    record.fresh = slot.fresh;
    slot.time = to;
    // The mark moves into the record and is cleared here, so only a state's first advance includes
    // its starting instant.
    slot.fresh = false;

    auto add = [&](const AnimationClip& clip, float share) {
        // State speed scales root motion as it scales time. A state at fade weight 0.5 and speed 2
        // with a child share of 0.5 adds 0.5 of that child's velocity.
        const float w = weight * share * state.speed * RunningShare(clip, from, to);
        velocity += clip.velocity * w;
        turn += clip.angularSpeed * w;
    };
    if (!state.motion.IsBlendTree()) {
        add(state.motion.clip, 1.0f);
        return;
    }
    const BlendSpan span = Span(state);
    add(state.motion.children[static_cast<std::size_t>(span.lower)].clip, 1.0f - span.t);
    // At either end of the tree both indices are equal and the share is 0, so the first call has
    // already added the whole motion.
    if (span.upper != span.lower)
        add(state.motion.children[static_cast<std::size_t>(span.upper)].clip, span.t);
}

// Only tests and changes nothing; the triggers are used up by Take once a transition has been
// chosen.
bool Animator::Ready(const AnimatorTransition& transition, const Advanced& record) const
{
    if (transition.hasExitTime) {
        const double exit = transition.exitTime;
        // An exit time of 1 or more stays reached once passed. A smaller one is reached once per
        // loop, in the step that crosses it: with 0.75, going from 1.7 to 1.8 raises the floor
        // from 0 to 1, but 1.8 to 1.9 does not, so conditions that fail at the crossing wait a
        // whole loop.
        const bool reached = exit >= 1.0 ? record.to >= exit
                                         : std::floor(record.to - exit) > std::floor(record.from - exit);
        if (!reached)
            return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& value = parameters_[static_cast<std::size_t>(condition.parameterIndex)];
        const AnimatorParameterType type = controller_->parameters[static_cast<std::size_t>(condition.parameterIndex)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(value.integer) : value.value;
        bool holds = false;
        switch (condition.mode) {
        case ConditionMode::If: holds = value.flag; break;
        case ConditionMode::IfNot: holds = !value.flag; break;
        case ConditionMode::Greater: holds = number > condition.threshold; break;
        case ConditionMode::Less: holds = number < condition.threshold; break;
        // Compares whole numbers, dropping the threshold's fraction: 3.7 matches the integer 3.
        case ConditionMode::Equals: holds = value.integer == static_cast<int>(condition.threshold); break;
        case ConditionMode::NotEqual: holds = value.integer != static_cast<int>(condition.threshold); break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& transition)
{
    for (const AnimatorCondition& condition : transition.conditions) {
        const std::size_t i = static_cast<std::size_t>(condition.parameterIndex);
        // Bools keep their value, and triggers that this transition does not name stay raised for
        // others.
        if (controller_->parameters[i].type == AnimatorParameterType::Trigger)
            parameters_[i].flag = false;
    }
}

bool Animator::ApplyRequest(const Request& request, bool& changed)
{
    changed = false;
    if (request.kind == RequestKind::Play) {
        changed = true;
        // Copies are needed because the slots are overwritten before the exit calls. The
        // behaviours being left therefore already see the new state as current, and all exits come
        // before the enter.
        const Playing left = current_;
        const Playing fadingIn = next_;
        const bool wasFading = fading_;
        fading_ = false;
        next_ = {};
        // Playing the state that is already current is not ignored: it is exited, entered again
        // and restarted at the requested time.
        current_ = {request.state, request.time, true};
        if (!CallExit(left) || (wasFading && !CallExit(fadingIn)))
            return false;
        return CallEnter(current_);
    }
    if (request.kind != RequestKind::CrossFade)
        return true;
    // During a fade only the incoming state counts as already there, so asking for the one being
    // left starts a fade back to it.
    if (fading_ ? next_.state == request.state : current_.state == request.state)
        return true;  // already there or on the way
    changed = true;
    // Only two states can play at once, so a running fade is completed on the spot and the new one
    // starts from its target.
    if (fading_ && !FinishFade())
        return false;
    // Measured after that completion, so a relative duration refers to the state that was coming
    // in: 0.25 of a 2 s state is 0.5 s.
    const float seconds =
        request.fixed ? request.duration
                      : request.duration * Length(controller_->states[static_cast<std::size_t>(current_.state)]);
    return StartFade(request.state, seconds, request.time);
}

bool Animator::StartFade(int state, float seconds, float offset)
{
    next_ = {state, offset, true};
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = seconds;
    // Unlike with Play, the new state is entered while the old one is still playing; the old one's
    // exit follows when the fade finishes.
    if (!CallEnter(next_))
        return false;
    // A fade of no length is completed at once, so the exit of the old state follows directly on
    // the enter of the new one.
    return seconds > 0.0f || FinishFade();
}

bool Animator::FinishFade()
{
    // The exit call comes last and needs this copy, since by then the current slot holds the new
    // state with the time it gathered during the fade.
    const Playing left = current_;
    current_ = next_;
    next_ = {};
    fading_ = false;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = 0.0f;
    return CallExit(left);
}

bool Animator::CallEnter(const Playing& slot)
{
    const Ref<Animator> self(this);
    const auto& list = behaviours_[static_cast<std::size_t>(slot.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateEnter(*this, Info(slot));
        // The behaviour list went with the animator, so this must be tested before the loop looks
        // at it again.
        if (!self)
            return false;
    }
    return true;
}

// A behaviour that calls Play or CrossFade here only queues a request, so the slot keeps naming
// the same state throughout the loop.
bool Animator::CallUpdate(const Playing& slot)
{
    const Ref<Animator> self(this);
    const auto& list = behaviours_[static_cast<std::size_t>(slot.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateUpdate(*this, Info(slot));
        if (!self)
            return false;
    }
    return true;
}

// Callers pass a copy of the slot they have left, so the info still describes that state and its
// last time.
bool Animator::CallExit(const Playing& slot)
{
    const Ref<Animator> self(this);
    const auto& list = behaviours_[static_cast<std::size_t>(slot.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateExit(*this, Info(slot));
        if (!self)
            return false;
    }
    return true;
}

bool Animator::FireEvents(const Advanced& record)
{
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(record.state)];
    const AnimationClip& clip = record.child < 0 ? state.motion.clip
                                                 : state.motion.children[static_cast<std::size_t>(record.child)].clip;
    if (clip.events.empty())
        return true;
    // The span excludes its start and includes its end, so an event lying exactly between two
    // steps fires once. A fresh state includes its start, or an event at 0 would be missed on
    // entry.
    auto due = [&](double at) { return record.fresh ? at >= record.from && at <= record.to : at > record.from && at <= record.to; };
    if (!clip.loop) {
        for (const AnimationEvent& event : clip.events) {
            if (due(event.time) && !FireEvent(event))
                return false;
        }
        return true;
    }
    // Each loop k passes the event at k + time; an event at 1 is the same instant as one at 0 of the next loop.
    const double first = std::max(0.0, std::floor(record.from) - 1.0);
    // A step from 0.5 to 3.5 fires an event at 0 three times, at 1, 2 and 3. Starting one loop
    // early catches an event at 1 when a fresh state begins exactly on a loop boundary.
    for (double loop = first; loop <= std::floor(record.to); loop += 1.0) {
        for (const AnimationEvent& event : clip.events) {
            if (due(loop + event.time) && !FireEvent(event))
                return false;
        }
    }
    return true;
}

bool Animator::FireEvent(const AnimationEvent& event)
{
    const Ref<Animator> self(this);
    const ComponentRegistry& registry = engine().registry;
    bool received = false;
    const auto& components = gameObject().components();
    // The size is read again on each pass because an invoked operation may add or remove
    // components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        // Looks up the component's actual class; unregistered classes are passed over, and each
        // component that has the operation receives the call, not just the first.
        const ComponentType* type = registry.Find(std::type_index(typeid(component)));
        const OperationInfo* operation = type ? type->FindOperation(event.call) : nullptr;
        if (!operation)
            continue;
        received = true;
        operation->invoke(component, event.arg);
        if (!self)
            return false;
    }
    char& warned = eventWarned_[static_cast<std::size_t>(event.index)];
    if (!received && !warned) {
        warned = 1;
        engine().debug.LogWarning("Animator \"" + gameObject().name() + "\": animation event \"" + event.call +
                                  "\" has no receiver");
    }
    return true;
}

bool Animator::HandOnRootMotion()
{
    const Ref<Animator> self(this);
    bool taken = false;
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        // Skips this animator, inactive components and those that do not declare the hook.
        if (&component == this || !component.isActiveAndEnabled() || !(component.hooks() & kHookAnimatorMove))
            continue;
        // A component that takes the motion replaces the default movement, even with
        // applyRootMotion set.
        taken = true;
        component.OnAnimatorMove();
        if (!self)
            return false;
    }
    if (!taken && applyRootMotion) {
        Transform& own = transform();
        // Reads the transform anew, so movement made by behaviours or events in this step is added
        // to and not overwritten.
        own.SetPositionAndRotation(own.position() + deltaPosition_, Quat::Normalize(deltaRotation_ * own.rotation()));
    }
    return true;
}

// --- helpers ---

Animator::BlendSpan Animator::Span(const AnimatorState& state) const
{
    const auto& children = state.motion.children;
    const float value = parameters_[static_cast<std::size_t>(state.motion.blendParameterIndex)].value;
    const int last = static_cast<int>(children.size()) - 1;
    // The negated test also sends a NaN parameter to the first child.
    if (!(value > children.front().threshold))
        return {0, 0, 0.0f};
    if (value >= children.back().threshold)
        return {last, last, 0.0f};
    int lower = 0;
    // With thresholds 0, 2 and 6 and a value of 3 this stops at child 1, and the share of child 2
    // is (3 - 2) / 4 = 0.25. The end cases returned above, so a next child exists, and strictly
    // increasing thresholds keep the divisor above zero.
    while (lower + 1 < last && children[static_cast<std::size_t>(lower + 1)].threshold <= value)
        ++lower;
    const float a = children[static_cast<std::size_t>(lower)].threshold;
    const float b = children[static_cast<std::size_t>(lower + 1)].threshold;
    return {lower, lower + 1, (value - a) / (b - a)};
}

float Animator::Length(const AnimatorState& state) const
{
    if (!state.motion.IsBlendTree())
        return state.motion.clip.length;
    const BlendSpan span = Span(state);
    const auto& children = state.motion.children;
    // Lengths of 1.0 and 0.6 s at a share of 0.25 give 0.9 s. A changing parameter thus alters how
    // fast normalised time runs, not where it stands.
    return children[static_cast<std::size_t>(span.lower)].clip.length * (1.0f - span.t) +
           children[static_cast<std::size_t>(span.upper)].clip.length * span.t;
}

const AnimationClip& Animator::HeaviestClip(const AnimatorState& state, int& child) const
{
    if (!state.motion.IsBlendTree()) {
        child = -1;
        return state.motion.clip;
    }
    const BlendSpan span = Span(state);
    // An even split goes to the lower child.
    child = span.t > 0.5f ? span.upper : span.lower;
    return state.motion.children[static_cast<std::size_t>(child)].clip;
}

AnimatorStateInfo Animator::Info(const Playing& slot) const
{
    AnimatorStateInfo info;
    // An empty slot yields the default info, so the public getters work without a controller.
    if (!controller_ || slot.state < 0)
        return info;
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(slot.state)];
    int child = -1;
    info.name = state.name;
    info.shortNameHash = state.hash;
    info.normalizedTime = static_cast<float>(slot.time);
    info.length = Length(state);
    info.speed = state.speed;
    info.loop = HeaviestClip(state, child).loop;
    return info;
}

// Warns once per name until another controller is bound, because setters are often called every
// frame. The record is by name alone, so a state and a parameter sharing a name share one warning.
void Animator::Warn(std::string_view name, const std::string& text) const
{
    const int hash = StringToHash(name);
    if (std::find(nameWarned_.begin(), nameWarned_.end(), hash) != nameWarned_.end())
        return;
    nameWarned_.push_back(hash);
    engine().debug.LogWarning("Animator \"" + gameObject().name() + "\": " + text);
}

// Lists only the authored settings; run-time state such as parameter values and fades is left out.
void Animator::describe(TypeBuilder<Animator>& type)
{
    type.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed);
}

}  // namespace engine
