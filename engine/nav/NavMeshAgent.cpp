/*
 * Passes an agent's route, warp and path queries on to the NavigationSystem, which it joins in
 * OnEnable and leaves in OnDisable or OnDestroy. system_ and crowdIndex_ gate the calls: without a
 * system, or while off the mesh, the queries report no path and do not reach the system.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    if (!system_) {
        // The flag is not cleared here, so repeated calls log a single line.
        if (!reportedNoSystem_)
            engine().debug.LogError("NavMeshAgent on '" + gameObject().path() +
                                    "': no navigation system, so it cannot plan a route");
        reportedNoSystem_ = true;
        return false;
    }
    // Stored before the mesh test, so the target is remembered even when the call returns false
    // for an agent off the mesh.
    destination_ = target;
    hasDestination_ = true;
    if (!isOnNavMesh()) {
        // Planned once the agent is placed on a mesh; the off-mesh line has been written.
        return false;
    }
    return system_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath()
{
    hasDestination_ = false;
    if (system_)
        system_->ClearAgentPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!system_) {
        transform().setPosition(position);
        return false;
    }
    return system_->WarpAgent(*this, position);
}

bool NavMeshAgent::pathPending() const
{
    if (!system_ || !isOnNavMesh())
        return false;
    return system_->AgentPending(*this);
}

bool NavMeshAgent::hasPath() const
{
    return system_ && isOnNavMesh() && system_->AgentHasPath(*this);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const
{
    // lastStatus_ starts as PathComplete, so the mesh test is what makes an unplaced agent report
    // an invalid path.
    return isOnNavMesh() ? lastStatus_ : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::OnEnable()
{
    if (auto* system = engine().GetSystem<NavigationSystem>())
        system->AddAgent(*this);
    // Both positions restart from where the object stands, whether or not a system was found.
    written_ = transform().position();
    nextPosition_ = written_;
}

void NavMeshAgent::OnDisable()
{
    if (system_)
        system_->RemoveAgent(*this);
}

void NavMeshAgent::OnDestroy()
{
    if (system_)
        system_->RemoveAgent(*this);
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& type)
{
    type.field("speed", &NavMeshAgent::speed, {0.0f, 1000.0f})
        .field("angularSpeed", &NavMeshAgent::angularSpeed, {0.0f, 100000.0f})
        .field("acceleration", &NavMeshAgent::acceleration, {0.0f, 100000.0f})
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance, {0.0f, 100000.0f})
        .field("radius", &NavMeshAgent::radius, {0.01f, 2.0f})
        .field("height", &NavMeshAgent::height, {0.01f, 100.0f})
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("isStopped", &NavMeshAgent::isStopped)
        .operation("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
