#pragma once
// Plays a character's animation state machine: an AnimatorController (parameters, states with
// clips or 1D blend trees, transitions, state behaviours, animation events) evaluated once a frame
// by the AnimationSystem at step 6, after routines and before LateUpdate. The engine poses no bones;
// what an animator produces is its state, its behaviour and event calls and its root motion.
//
// Each evaluation, in order: time advances (scaled time x `speed` x the state's speed) for the
// playing state and, in a cross-fade, the state faded into; OnStateUpdate of their behaviours; a
// finished cross-fade ends (OnStateExit of the state left); a pending Play or CrossFade request is
// applied, else the first transition whose conditions and exit time hold starts (any-state
// transitions first, then the current state's, in file order; none is checked during a fade);
// the animation events passed this frame fire; then root motion is handed on (below).
//
// Root motion: deltaPosition is the blended root-motion velocity of the playing clips, rotated by
// the object's world rotation, times the frame's animation time; deltaRotation turns about the
// object's up axis by the blended angular speed. Every enabled component on this object that
// overrides Component::OnAnimatorMove gets that call each evaluation and the animator moves
// nothing itself; without such a component, applyRootMotion moves this object's transform.
//
// Animation events call the operation of that name, through the component registry, on every
// component of this object that has it (enabled or not). An event that finds no receiver writes
// one warning the first time, per event and animator, and is then silent.
//
// Unknown parameter or state names write one warning per name and animator and are otherwise
// ignored (getters return 0 / false). A controller that fails to load writes one error and leaves
// the animator inert: it evaluates nothing, calls nothing and its root motion stays zero.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;
class AnimationSystem;

class Animator : public Component {
public:
    std::string controller;        // controller asset name in content/animators, loaded once when first needed
    bool applyRootMotion = false;  // move this object by root motion when no component takes OnAnimatorMove
    float speed = 1.0f;            // playback rate of states, fades and root motion; below 0 counts as 0

    // --- parameters (lookups hash the name and scan the controller's table; no allocation) ---
    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the float toward `value` as a critically damped spring reaching it in about `dampTime`
    // seconds, over `deltaTime` seconds of this frame; keeps a velocity per parameter. A dampTime of 0
    // sets the value at once; a deltaTime of 0 changes nothing.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // --- states (requests take effect at the next evaluation; the last request of a frame wins) ---
    // Jumps to the state at `normalizedTime`: the playing states exit, then it enters.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Cross-fades into the state over `normalizedDuration` lengths of the current state; it starts
    // at `normalizedOffset`. A running fade is completed first. A fade to the state already playing
    // (or already being faded into) is ignored, so the call may be repeated every frame.
    void CrossFade(std::string_view stateName, float normalizedDuration, float normalizedOffset = 0.0f);
    // The same with the duration in seconds of animation time.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, float normalizedOffset = 0.0f);
    bool HasState(std::string_view stateName) const;
    // The playing state; during a cross-fade, the state being left.
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The state being faded into; an empty info when no fade runs.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return fading_; }
    // Weight of the next state in the running fade, 0..1; 0 when none runs.
    float transitionWeight() const;

    // --- root motion of the last evaluation, world space ---
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    // deltaPosition / the frame's scaled time; zero for a frame of no time.
    const Vector3& velocity() const { return velocity_; }

    // --- controller ---
    // The controller in use, shared with other animators; null when inert.
    const std::shared_ptr<const AnimatorController>& runtimeController() const { return controller_; }
    // The state machine to hand back after taking it away with SetController(nullptr) (a character
    // handed to a cutscene): the one in use, or, for an animator not yet enabled, its `controller`
    // asset loaded now. Null when it has none (or the asset is bad: one error line).
    std::shared_ptr<const AnimatorController> stateMachine();
    // Replaces the controller (null: no state machine). The animator restarts in the default state
    // with default parameters; the old states get no exit calls. The controller must be compiled.
    void SetController(std::shared_ptr<const AnimatorController> replacement);

    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(TypeBuilder<Animator>& type);

    Animator();
    ~Animator() override;

private:
    friend class AnimationSystem;

    struct ParameterValue {
        float value = 0.0f;
        int integer = 0;
        bool flag = false;     // bools and triggers
        float velocity = 0.0f;  // of the damped float update, units per second
    };
    struct Playing {
        int state = -1;
        double time = 0.0;   // normalised time, whole loops plus fraction
        bool fresh = false;  // not yet advanced since it started: events at its start time are due
    };
    // How far one playing state moved in this evaluation (for the events fired after the switches).
    struct Advanced {
        int state = -1;
        int child = -1;  // the heaviest blend-tree child, -1 for a single clip
        double from = 0.0;
        double to = 0.0;
        bool fresh = false;
    };
    enum class RequestKind { None, Play, CrossFade };
    struct Request {
        RequestKind kind = RequestKind::None;
        int state = -1;
        float time = 0.0f;  // Play: start time; CrossFade: the destination's offset
        float duration = 0.0f;
        bool fixed = true;
    };
    struct BlendSpan {
        int lower = 0;
        int upper = 0;
        float t = 0.0f;  // weight of `upper`; `lower` has 1 - t
    };

    // Called by the AnimationSystem once per frame with the frame's scaled time in seconds.
    void Evaluate(AnimationSystem& system, float dt);
    // Loads the `controller` asset the first time a name is set (when enabled, or at the first
    // evaluation for a name set after AddComponent).
    void Resolve(AnimationSystem& system);
    // One evaluation; false when game code it called disabled or destroyed the animator.
    bool Step(float dt);

    void Bind(std::shared_ptr<const AnimatorController> replacement);
    int Parameter(std::string_view name, AnimatorParameterType type, const char* kind) const;
    int State(std::string_view name) const;
    void Warn(std::string_view name, const std::string& text) const;
    void QueueRequest(RequestKind kind, std::string_view stateName, float time, float duration, bool fixed);

    BlendSpan Span(const AnimatorState& state) const;
    float Length(const AnimatorState& state) const;
    const AnimationClip& HeaviestClip(const AnimatorState& state, int& child) const;
    AnimatorStateInfo Info(const Playing& slot) const;
    void Advance(Playing& slot, float dt, float weight, Advanced& record, Vector3& velocity, float& turn);
    bool Ready(const AnimatorTransition& transition, const Advanced& record) const;
    void Take(const AnimatorTransition& transition);

    // Each returns false when the game code it called destroyed the animator.
    bool CallEnter(const Playing& slot);
    bool CallUpdate(const Playing& slot);
    bool CallExit(const Playing& slot);
    bool StartFade(int state, float seconds, float offset);
    bool FinishFade();
    bool ApplyRequest(const Request& request, bool& changed);
    bool FireEvents(const Advanced& record);
    bool FireEvent(const AnimationEvent& event);
    bool HandOnRootMotion();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    // One animator's own behaviours, per state of the controller.
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    Playing current_;
    Playing next_;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f;   // seconds of animation time
    float fadeDuration_ = 0.0f;  // seconds of animation time
    Request pending_;
    Vector3 deltaPosition_{0.0f};
    Quaternion deltaRotation_ = Quat::identity;
    Vector3 velocity_{0.0f};
    std::vector<char> eventWarned_;       // per event of the controller
    mutable std::vector<int> nameWarned_;  // hashes of unknown names already reported
    bool evaluating_ = false;
    bool controllerPending_ = false;  // SetController during an evaluation waits for its end
    std::shared_ptr<const AnimatorController> pendingController_;
    bool resolved_ = false;    // the `controller` asset was looked up, or SetController was called
    bool registered_ = false;  // listed in the AnimationSystem
};

}  // namespace engine
