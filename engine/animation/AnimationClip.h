#pragma once
// The motion a state plays: a clip (or a 1D blend tree of clips). The engine does not pose bones,
// so a clip is its timing, its root motion and its named events.

#include <string>
#include <vector>

#include "engine/event/EventArg.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A named call made on the components of the animator's object when the clip reaches `time`.
struct AnimationEvent {
    float time = 0.0f;  // normalised time within one loop, 0..1
    std::string call;   // the operation's registered name
    // The argument; the operation takes whichever of these matches its own argument kind.
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;

    // Filled by AnimatorController::Compile.
    EventArg arg;    // the arguments above, prebuilt so firing copies nothing
    int index = -1;  // unique within the controller
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds of one loop at speed 1, > 0
    bool loop = true;     // a clip that does not loop holds its end: no root motion, no events after it
    // Root motion while the clip plays, in the animator object's local space: metres per second
    // and degrees per second about the local up axis (positive turns right).
    Vector3 velocity{0.0f};
    float angularSpeed = 0.0f;
    std::vector<AnimationEvent> events;  // sorted by time on Compile
};

struct BlendTreeChild {
    float threshold = 0.0f;  // value of the blend parameter where this child has full weight
    AnimationClip clip;
};

// A single clip, or (when `children` is not empty) a 1D blend tree: the parameter's value picks the
// two neighbouring children by threshold and weights them linearly; below the first threshold or
// above the last, that child alone plays. The children share the state's normalised time.
struct AnimatorMotion {
    AnimationClip clip;
    std::string blendParameter;  // a float parameter
    std::vector<BlendTreeChild> children;  // thresholds strictly increasing

    int blendParameterIndex = -1;  // filled by AnimatorController::Compile

    bool IsBlendTree() const { return !children.empty(); }
};

}  // namespace engine
