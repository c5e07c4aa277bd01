#pragma once
// A component that makes its object follow a bone of a character while switched on (the cutscene
// folder's TransformPositionLerp). StateIK switches it with the hand IK; it finds it on its own
// object through this interface, so the player folder does not depend on the folder that builds on it.

namespace Kest {

class IPositionLerp {
public:
    // Starts (true) or stops (false) following.
    virtual void StartLerp(bool status) = 0;

protected:
    ~IPositionLerp() = default;
};

}  // namespace Kest
