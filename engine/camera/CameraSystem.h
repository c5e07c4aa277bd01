#pragma once
// Drives the camera rig at its points of the frame: in each physics step for brains that update in
// FixedUpdate, after LateUpdate for LateUpdate and SmartUpdate brains. In a phase where any brain is
// due, every live virtual camera updates first, then those brains pick, blend and write.
// (A scene with brains on different update methods therefore updates its virtual cameras in each
// of those phases.) Also holds the impulses that shake the brains' output. After the late phase,
// every frame, it calls the CameraFollowers, which place things from where the camera now is.
//
// Brains and virtual cameras list themselves in OnEnable and leave in OnDisable; the lists hold
// raw pointers that are never kept past that. Nothing here allocates per frame.

#include <array>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/MathTypes.h"

namespace engine {

class CameraBrain;
class CameraFollower;
class VirtualCameraBase;

class CameraSystem : public EngineSystem {
public:
    static constexpr int kMaxImpulses = 16;  // impulses alive at once; a new one replaces the oldest

    // The live camera a brain shows: highest priority, the most recently enabled on a tie; null
    // when no virtual camera is live.
    VirtualCameraBase* PickLive() const;
    // One update of dt seconds for every live virtual camera.
    void UpdateCameras(float dt);

    // Starts an impulse at game time `now` (see Clock): a shake along `velocity` (metres) lasting
    // `duration` seconds and oscillating at `frequency` hertz.
    void AddImpulse(const Vector3& velocity, float duration, float frequency, double now);
    // Sum of the live impulses at game time `now`, metres; zero once all have run out.
    Vector3 ImpulseOffset(double now) const;
    // The game time impulses are measured in: the physics step's time inside a step, the frame's
    // time otherwise.
    static double Clock(const Engine& engine);

    void PhysicsStep(Engine& engine, float dt) override;
    void AfterLateUpdate(Engine& engine, float dt) override;

    // Bookkeeping, called from OnEnable / OnDisable.
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);
    void AddCamera(VirtualCameraBase& camera);
    void RemoveCamera(VirtualCameraBase& camera);
    void AddFollower(CameraFollower& follower);
    void RemoveFollower(CameraFollower& follower);

    CameraSystem();

private:
    struct Impulse {
        Vector3 velocity{0.0f};
        double start = 0.0;
        float duration = 0.0f;
        float frequency = 0.0f;
        bool used = false;
    };

    void Drive(bool physicsPhase, float dt);
    void RunFollowers();
    void Compact();

    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCameraBase*> cameras_;
    std::vector<CameraFollower*> followers_;
    std::array<Impulse, kMaxImpulses> impulses_{};
    long nextStamp_ = 0;
    int driving_ = 0;        // while above 0, removals leave a null entry that Compact() drops
    bool dirty_ = false;
};

}  // namespace engine
