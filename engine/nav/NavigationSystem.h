#pragma once
// The navigation layer: the mesh the scenes walk on, path queries over it and the agents that
// follow paths. The app adds it once (engine.AddSystem<NavigationSystem>()); a NavMeshSurface in a
// scene gives it its mesh, and NavMeshAgents register themselves while enabled.
//
// Agents are a Detour crowd stepped once per frame after Update with the frame's scaled time.
// A destination is queued; its path is found by a quick search in that step, or, for a long route,
// by the crowd's path queue a bounded number of search iterations per frame, so no frame waits
// for a far destination (the agent reports the path pending meanwhile). The system owns every
// buffer a step or query writes into: a steady frame allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/NavMeshPath.h"

class dtCrowd;
class dtNavMeshQuery;

namespace engine {

class NavMesh;
class NavMeshAgent;
class Object;

class NavigationSystem : public EngineSystem {
public:
    static constexpr int kAllAreas = -1;
    static constexpr int kMaxAgents = 128;
    // How far from the mesh (metres, horizontally; vertically twice as far) a point may lie and
    // still be snapped onto it: an agent's place, a destination, a path's ends.
    static constexpr float kSnapDistance = 2.0f;

    // The mesh in use; null until a surface provides one.
    const NavMesh* navMesh() const { return mesh_.get(); }
    // Takes `mesh` as the mesh in use for `owner` (a surface), replacing any other; agents are
    // placed on it at the next step.
    void SetNavMesh(std::unique_ptr<NavMesh> mesh, const Object& owner);
    // Drops the mesh if `owner` provided it; agents are then off the mesh.
    void ClearNavMesh(const Object& owner);

    // A route from `from` to `to` over areas in `areaMask` into `path`. True when a route was
    // found, complete or partial; false (status invalid, no corners) when an end is off the mesh
    // or there is no mesh.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
    // The mesh point nearest to `point` within `maxDistance` metres, into `hit`.
    bool SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const;

    void AfterUpdate(Engine& engine) override;

    // Registration, by agents from OnEnable and OnDisable/OnDestroy.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

private:
    friend class NavMeshAgent;

    void ResetCrowd();
    bool PlaceAgent(NavMeshAgent& agent);
    void UnplaceAgent(NavMeshAgent& agent);
    void PrepareAgent(NavMeshAgent& agent);
    void ReadBackAgent(NavMeshAgent& agent, float dt);
    bool RequestDestination(NavMeshAgent& agent, const Vector3& destination);
    bool WarpAgent(NavMeshAgent& agent, const Vector3& position);
    void ClearAgentPath(NavMeshAgent& agent);
    float MeasureRemaining(const NavMeshAgent& agent);
    bool AgentPending(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;

    std::unique_ptr<NavMesh> mesh_;
    const Object* meshOwner_ = nullptr;  // identity only, never dereferenced
    dtNavMeshQuery* query_ = nullptr;    // owned; path queries of the game
    dtCrowd* crowd_ = nullptr;           // owned; the agents' planner
    // The registered agents; every entry leaves in the same call that disables or destroys it.
    std::vector<NavMeshAgent*> agents_;
    // Scratch of the remaining-distance measure: corner points, their flags and polygons.
    std::vector<float> scratchCorners_;
    std::vector<unsigned char> scratchFlags_;
    std::vector<unsigned int> scratchPolys_;
};

}  // namespace engine
