/*
 * Answers path and position queries on the current navigation mesh and steers registered agents
 * over it with a Detour crowd. On each AfterUpdate, agents without a crowd slot are placed and the
 * others have outside moves and settings passed in; then the crowd steps and results go back to
 * the agents and their transforms. A crowdIndex_ of -1 marks an agent without a slot. Replacing
 * the mesh rebuilds query and crowd and takes the agents' slots away, so they are placed again on
 * the next update and resume their stored destinations.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Detour can be configured with 64-bit refs; MeasureRemaining passes scratchPolys_ to it as a ref
// array, so such a configuration has to stop at compile time.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "scratch polygon refs are 32-bit");

namespace {

constexpr int kNavQueryNodes = 4096;      // search nodes of the game's path queries
// The crowd is initialised for radii up to this value, so agent radii are clamped to it on placing
// and on updating.
constexpr float kNavMaxAgentRadius = 2.0f;
constexpr int kNavScratchCorners = 64;    // corners measured per agent for its remaining distance
// Compared with the distance between the transform and written_; the tolerance keeps tiny rounding
// differences from counting as a move.
constexpr float kNavMovedEpsilon = 1e-4f;  // metres: an object moved from outside by more than this
constexpr float kNavRetargetDistance = 1.0f;  // a destination moved less than this slides the path's end

// Half extents of the search box around a point: it reaches twice as far up and down as sideways.
const float kNavSnapExtents[3] = {NavigationSystem::kSnapDistance, 2.0f * NavigationSystem::kSnapDistance,
                                  NavigationSystem::kSnapDistance};

std::string NavPointText(const Vector3& p)
{
    char text[96];
    // Very large coordinates can need more than 96 characters; snprintf then shortens the text
    // instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

Vector3 NavVec(const float* v)
{
    return Vector3(v[0], v[1], v[2]);
}

// Covers the states between asking for a target and having a path. No target, a valid path and a
// failed request are not pending.
bool NavPending(const dtCrowdAgent& agent)
{
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh, const Object& owner)
{
    // Slots belong to the old crowd, so they are given back while it still exists. hasDestination_
    // and destination_ survive, which lets PlaceAgent ask for the route again on the new mesh.
    for (NavMeshAgent* agent : agents_)
        UnplaceAgent(*agent);
    mesh_ = std::move(mesh);
    meshOwner_ = mesh_ ? &owner : nullptr;
    ResetCrowd();
}

void NavigationSystem::ClearNavMesh(const Object& owner)
{
    // If surface A supplied a mesh and B then replaced it, disabling A must not remove B's mesh.
    if (meshOwner_ != &owner)
        return;
    for (NavMeshAgent* agent : agents_)
        UnplaceAgent(*agent);
    mesh_.reset();
    meshOwner_ = nullptr;
    ResetCrowd();
}

// Leaves query_ and crowd_ either both ready or both null. Other methods rely on this when they
// test one and use the other, so a failure in either initialisation releases both.
void NavigationSystem::ResetCrowd()
{
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    if (!mesh_)
        return;
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || dtStatusFailed(query_->init(&mesh_->detour(), kNavQueryNodes)) || !crowd_ ||
        !crowd_->init(kMaxAgents, kNavMaxAgentRadius, &mesh_->detour())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
}

// Snaps both ends to the mesh, finds a corridor of polygons between them and pulls it straight
// into corners. The early returns leave the path empty and PathInvalid, as ClearCorners set it. A
// partial route also returns true, so a caller that needs the real end must look at the status.
bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const
{
    path.ClearCorners();
    if (!query_ || areaMask == 0)
        return false;
    const dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // A ref that stays 0 means no polygon was found within the snap box.
    query_->findNearestPoly(&from.x, kNavSnapExtents, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, kNavSnapExtents, &filter, &endRef, end);
    if (!startRef || !endRef)
        return false;
    dtPolyRef polys[NavMeshPath::kMaxCorners];
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, NavMeshPath::kMaxCorners);
    if (dtStatusFailed(status) || polyCount == 0)
        return false;
    // A partial corridor ends at its last polygon's point nearest to the requested end.
    float last[3];
    // The straight path has to end inside the corridor. `end` lies on endRef, so it can serve as
    // it is when the corridor got that far.
    dtVcopy(last, end);
    if (polys[polyCount - 1] != endRef)
        query_->closestPointOnPoly(polys[polyCount - 1], end, last, nullptr);
    float corners[NavMeshPath::kMaxCorners * 3];
    int cornerCount = 0;
    query_->findStraightPath(start, last, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                             NavMeshPath::kMaxCorners);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(NavVec(corners + 3 * i));
    // A corridor cut off at kMaxCorners polygons also ends short of endRef and so counts as
    // partial.
    const bool partial = polys[polyCount - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return cornerCount > 0;
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const
{
    if (!query_)
        return false;
    const dtQueryFilter filter;
    // The search volume is a box, whose corners lie about 1.7 times maxDistance away, so the true
    // distance is checked afterwards. With maxDistance 1, a nearest point offset by (0.8, 0.8, 0)
    // is about 1.13 away and is rejected, leaving `hit` unchanged.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&point.x, extents, &filter, &ref, nearest);
    if (!ref || glm::distance(NavVec(nearest), point) > maxDistance)
        return false;
    hit = NavVec(nearest);
    return true;
}

void NavigationSystem::AfterUpdate(Engine& engine)
{
    const float dt = engine.time.deltaTime;
    // An agent that could not be placed is tried again on each update, so it starts once the mesh
    // reaches it or a slot frees up. This pass also runs while time stands still.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0)
            PlaceAgent(*agent);
        else
            PrepareAgent(*agent);
    }
    if (!crowd_ || dt <= 0.0f)
        return;
    crowd_->update(dt, nullptr);
    // The index is tested again because placing may have failed, or PrepareAgent may have taken an
    // agent out.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0)
            ReadBackAgent(*agent, dt);
    }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent)
{
    // Adding an agent twice keeps one entry. The agent gets no crowd slot here; the next
    // AfterUpdate places it.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    agent.system_ = this;
    // Sized once, three floats per corner, so that measuring each agent on each step allocates
    // nothing.
    if (scratchCorners_.empty()) {
        scratchCorners_.resize(kNavScratchCorners * 3);
        scratchFlags_.resize(kNavScratchCorners);
        scratchPolys_.resize(kNavScratchCorners);
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent)
{
    // The slot must be released before the agent is forgotten, or the crowd would go on simulating
    // it.
    UnplaceAgent(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.system_ = nullptr;
}

// Gives the agent a crowd slot at the mesh point nearest to its transform. On failure crowdIndex_
// stays as it was, and reportedOffMesh_ holds the warning to one until a placement succeeds,
// whichever of the two reasons applies.
bool NavigationSystem::PlaceAgent(NavMeshAgent& agent)
{
    if (!crowd_)
        return false;
    const Vector3 position = agent.transform().position();
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&position.x, kNavSnapExtents, crowd_->getFilter(0), &ref, nearest);
    if (!ref) {
        if (!agent.reportedOffMesh_)
            agent.engine().debug.LogWarning("NavMeshAgent on '" + agent.gameObject().path() +
                                            "' is off the navigation mesh: nothing walkable within " +
                                            std::to_string(static_cast<int>(kSnapDistance)) + " m of " +
                                            NavPointText(position));
        agent.reportedOffMesh_ = true;
        return false;
    }
    dtCrowdAgentParams params{};
    params.radius = std::clamp(agent.radius, 0.01f, kNavMaxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    // Both ranges scale with the clamped radius: a radius of 0.5 looks 6 m around for neighbours
    // and 15 m ahead for shortcuts.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;
    params.obstacleAvoidanceType = 3;
    const int index = crowd_->addAgent(nearest, &params);
    if (index < 0) {
        if (!agent.reportedOffMesh_)
            agent.engine().debug.LogWarning("NavMeshAgent on '" + agent.gameObject().path() + "': more than " +
                                            std::to_string(kMaxAgents) + " agents; this one stands still");
        agent.reportedOffMesh_ = true;
        return false;
    }
    // Must be set before the destination is requested, since RequestDestination refuses an agent
    // without a slot.
    agent.crowdIndex_ = index;
    agent.reportedOffMesh_ = false;
    agent.nextPosition_ = NavVec(nearest);
    // Holds the transform's own position, not the snapped one: the transform has not been moved
    // yet, and the difference would look like an outside move in PrepareAgent.
    agent.written_ = position;
    agent.remaining_ = 0.0f;
    if (agent.hasDestination_)
        RequestDestination(agent, agent.destination_);
    return true;
}

// May be called for an agent without a slot; it then just resets the readings. Infinity stands for
// an unknown distance, so the agent is not taken to have arrived.
void NavigationSystem::UnplaceAgent(NavMeshAgent& agent)
{
    if (agent.crowdIndex_ >= 0 && crowd_)
        crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.desiredVelocity_ = Vector3(0.0f);
    agent.velocity_ = Vector3(0.0f);
    agent.remaining_ = Mathf::Infinity;
}

void NavigationSystem::PrepareAgent(NavMeshAgent& agent)
{
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const Vector3 position = agent.transform().position();
    if (glm::distance(position, agent.written_) > kNavMovedEpsilon) {
        // Moved from outside: slide the agent there over the mesh; too far for that, put it there.
        ag->corridor.movePosition(&position.x, query_, crowd_->getFilter(0));
        // The corridor has moved but the crowd simulates from npos, so the two are brought
        // together.
        dtVcopy(ag->npos, ag->corridor.getPos());
        agent.written_ = position;
        // Walls and mesh edges can stop the slide well short of the new position; the horizontal
        // gap left over decides whether to place the agent afresh.
        if (dtVdist2D(ag->npos, &position.x) > kSnapDistance) {
            UnplaceAgent(agent);
            if (!PlaceAgent(agent))
                return;
            // Placing may have assigned another slot, so the earlier pointer no longer counts.
            ag = crowd_->getEditableAgent(agent.crowdIndex_);
        }
    }
    // remaining_ comes from the previous step. The target state matters too: a newly placed agent
    // has remaining_ 0 while its route is still being requested, and it must not brake for that.
    const bool arrived = ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent.remaining_ <= agent.stoppingDistance;
    // Starting from the current parameters keeps those not set below, such as the steering flags
    // and separation weight chosen in PlaceAgent.
    dtCrowdAgentParams params = ag->params;
    params.maxSpeed = agent.isStopped || arrived ? 0.0f : std::max(agent.speed, 0.0f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.radius = std::clamp(agent.radius, 0.01f, kNavMaxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationSystem::ReadBackAgent(NavMeshAgent& agent, float dt)
{
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    agent.nextPosition_ = NavVec(ag->npos);
    agent.velocity_ = NavVec(ag->vel);
    // A top speed of 0 means the agent was stopped or had arrived, so it reports no wish to move
    // even while its velocity is still dying down.
    agent.desiredVelocity_ = ag->params.maxSpeed > 0.0f ? NavVec(ag->dvel) : Vector3(0.0f);
    // While a request is pending neither branch applies, and the status of the previous route
    // remains.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        agent.lastStatus_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        agent.lastStatus_ = NavMeshPathStatus::PathInvalid;
    agent.remaining_ = MeasureRemaining(agent);
    // Within the stopping distance the path asks for no more walking (the agent brakes next step).
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent.remaining_ <= agent.stoppingDistance)
        agent.desiredVelocity_ = Vector3(0.0f);
    Transform& transform = agent.transform();
    if (agent.updatePosition) {
        transform.setPosition(agent.nextPosition_);
        // Records the system's own write so that PrepareAgent does not take it for an outside
        // move. With updatePosition off, written_ stays, and the crowd agent follows wherever
        // other code moves the transform.
        agent.written_ = agent.nextPosition_;
    }
    // Height is dropped so that slopes do not tilt the agent. The threshold is on the squared
    // speed, so below 0.1 m/s it keeps its facing and a near-zero vector is never normalised.
    const Vector3 flat(agent.velocity_.x, 0.0f, agent.velocity_.z);
    if (agent.updateRotation && glm::dot(flat, flat) > 0.01f) {
        const Quaternion facing = Quat::LookRotation(glm::normalize(flat));
        // Limits the turn per step: an angularSpeed of 120 and a step of 0.05 s allow at most 6.
        transform.setRotation(Quat::RotateTowards(transform.rotation(), facing, agent.angularSpeed * dt));
    }
}

// False for an agent without a slot is not final: PlaceAgent asks again if hasDestination_ is set.
bool NavigationSystem::RequestDestination(NavMeshAgent& agent, const Vector3& destination)
{
    if (!crowd_ || agent.crowdIndex_ < 0)
        return false;
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&destination.x, kNavSnapExtents, crowd_->getFilter(0), &ref, nearest);
    if (!ref) {
        // A destination off the mesh also drops the current target, so the agent does not keep
        // walking to the old one.
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.lastStatus_ = NavMeshPathStatus::PathInvalid;
        agent.remaining_ = Mathf::Infinity;
        return false;
    }
    // The tests below run in order, and moveTargetPosition changes the corridor, so the cheap
    // conditions come first. If a wall keeps the slid end 0.01 m or more from the goal, a full
    // request follows.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // A destination that moved a little (a followed target) slides the end of the path it has
    // instead of planning anew, so following never leaves the path pending.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        dtVdist(nearest, ag->targetPos) < kNavRetargetDistance &&
        ag->corridor.moveTargetPosition(nearest, query_, crowd_->getFilter(0)) &&
        dtVdist2D(ag->corridor.getTarget(), nearest) < 0.01f) {
        // The crowd's target must match the corridor's new end. It is also the base for the next
        // comparison, so a target moving 0.3 m per call can keep sliding the path however far it
        // travels in total.
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
        return true;
    }
    // True means the request was accepted; the search itself runs in later crowd updates and may
    // still fail.
    return crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

// The destination is dropped before placing, otherwise PlaceAgent would request it again, and the
// transform is set first because PlaceAgent reads it. If placing fails, the object stays at the
// requested position and later updates try again.
bool NavigationSystem::WarpAgent(NavMeshAgent& agent, const Vector3& position)
{
    UnplaceAgent(agent);
    agent.hasDestination_ = false;
    Transform& transform = agent.transform();
    transform.setPosition(position);
    if (!PlaceAgent(agent))
        return false;
    if (agent.updatePosition) {
        transform.setPosition(agent.nextPosition_);
        agent.written_ = agent.nextPosition_;
    }
    return true;
}

// Sets the readings MeasureRemaining would give without a target: 0 with a slot, Infinity without.
// hasDestination_ is left to the caller; while it is set, the next placement asks for the route
// again.
void NavigationSystem::ClearAgentPath(NavMeshAgent& agent)
{
    if (crowd_ && agent.crowdIndex_ >= 0)
        crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.lastStatus_ = NavMeshPathStatus::PathComplete;
    agent.remaining_ = agent.crowdIndex_ >= 0 ? 0.0f : Mathf::Infinity;
}

// Adds up the straight segments from the agent through the corners ahead, so legs of 3 m and 4 m
// give 7. No target gives 0 and an unfinished or failed request gives Infinity. The scratch arrays
// are shared by all agents, so calls must not overlap.
float NavigationSystem::MeasureRemaining(const NavMeshAgent& agent)
{
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE)
        return 0.0f;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Mathf::Infinity;
    int count = 0;
    query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             scratchCorners_.data(), scratchFlags_.data(), scratchPolys_.data(), &count,
                             kNavScratchCorners);
    float total = 0.0f;
    // Detour's first corner is the start itself, so the first segment adds about nothing.
    const float* from = ag->npos;
    for (int i = 0; i < count; ++i) {
        total += dtVdist(from, &scratchCorners_[static_cast<std::size_t>(3 * i)]);
        from = &scratchCorners_[static_cast<std::size_t>(3 * i)];
    }
    // A route with more corners than measured: the rest as the crow flies.
    if (count == 0 || !(scratchFlags_[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END))
        total += dtVdist(from, ag->corridor.getTarget());
    return total;
}

// Expects an agent that holds a crowd slot, as crowdIndex_ is used without a check; AgentHasPath
// expects the same.
bool NavigationSystem::AgentPending(const NavMeshAgent& agent) const
{
    return crowd_ && NavPending(*crowd_->getAgent(agent.crowdIndex_));
}

bool NavigationSystem::AgentHasPath(const NavMeshAgent& agent) const
{
    if (!crowd_)
        return false;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    // A partial route counts as a path, since its target state is valid too; one still being
    // planned does not.
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() > 0;
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem()
{
    // Agents may outlive the system, so their back pointers are cleared. Their slots need no
    // separate release because the whole crowd is freed next.
    for (NavMeshAgent* agent : agents_)
        agent->system_ = nullptr;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

}  // namespace engine
