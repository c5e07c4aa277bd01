#pragma once
// An object that walks over the navigation mesh: give it a destination and it plans a route,
// proposes a velocity along it (desiredVelocity) and, with updatePosition on, moves its object at
// `speed`; with updateRotation on it turns the object to face where it goes. Moving the object
// from outside moves the agent with it over the mesh; Warp puts it somewhere without walking.
//
// Needs the engine's NavigationSystem and a mesh (a NavMeshSurface). An agent more than
// NavigationSystem::kSnapDistance from the mesh is off it: it says so once in the log, stands
// still, reports an invalid path, and is placed as soon as it comes close to the mesh.

#include <limits>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/Component.h"

namespace engine {

class NavigationSystem;
template <class T>
class TypeBuilder;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // most metres per second it walks
    float angularSpeed = 120.0f;    // degrees per second it turns its object
    float acceleration = 8.0f;      // m/s² toward the desired velocity and down to a stop
    float stoppingDistance = 0.0f;  // metres from the destination at which it stops walking
    float radius = 0.5f;            // metres, for keeping agents apart
    float height = 2.0f;            // metres
    bool updatePosition = true;     // write the agent's position to the object each frame
    bool updateRotation = true;     // turn the object toward its velocity each frame
    // Stopped: the path is kept but the agent does not walk (desired velocity zero).
    bool isStopped = false;

    // Asks for a route to `target`; false (with one log line) when the agent is off the mesh or
    // there is no navigation system. The path is pending until the next step has planned it.
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    // Forgets the destination and the path.
    void ResetPath();
    // Puts the agent at `position` (snapped onto the mesh) without walking; the path is dropped.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Metres along the path from the agent to its end; infinity while unknown (pending, no mesh).
    float remainingDistance() const { return remaining_; }
    // The velocity the path asks for this frame, m/s, world space; zero when stopped or arrived.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // The velocity the agent actually moved with in the last step.
    Vector3 velocity() const { return velocity_; }
    // The agent's own position on the mesh (what the object is moved to with updatePosition on).
    Vector3 nextPosition() const { return nextPosition_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(TypeBuilder<NavMeshAgent>& type);

private:
    friend class NavigationSystem;

    NavigationSystem* system_ = nullptr;  // the system this agent is registered with, while enabled
    int crowdIndex_ = -1;                 // slot in the system's crowd; -1 while off the mesh
    bool hasDestination_ = false;         // kept across a change of mesh, to plan again
    NavMeshPathStatus lastStatus_ = NavMeshPathStatus::PathComplete;
    Vector3 destination_{0.0f};
    Vector3 nextPosition_{0.0f};
    Vector3 written_{0.0f};  // the object's position as the system last wrote or read it
    Vector3 desiredVelocity_{0.0f};
    Vector3 velocity_{0.0f};
    float remaining_ = std::numeric_limits<float>::infinity();
    bool reportedOffMesh_ = false;
    bool reportedNoSystem_ = false;
};

}  // namespace engine
