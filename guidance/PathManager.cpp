/*
 * Computes a route to a mission target, draws it as a ribbon and fades it out, with an optional
 * trail object running along it. FindPath picks the player and the target; AssignPath replaces the
 * ribbon, fills `corners`, draws them and starts the fade; FollowObject then recomputes the same
 * `corners` each frame. canFindPath joins the two ends: a request clears it and ChangePathAlpha
 * sets it again after the fade. Scene objects are held as Refs and looked up anew after a wait,
 * since they may be gone by then.
 */
#include "guidance/PathManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "guidance/PathTarget.h"

PathManager* PathManager::Instance(engine::Engine& engine)
{
    return engine.FindObjectOfType<PathManager>();
}

// Points pathLine at a new object without destroying the old one, so AssignPath runs DeletePath
// first and FollowObject calls this only when pathLine is empty.
void PathManager::InitPath()
{
    engine::GameObject& ribbon = engine().CreateGameObject("PathLine", &gameObject().scene());
    // The ribbon is laid along the object's forward axis; a quarter turn about x lays it flat.
    ribbon.transform().setRotation(engine::Quat::Euler(engine::Vector3(90.0f, 0.0f, 0.0f)));
    engine::LineRenderer& line = ribbon.AddComponent<engine::LineRenderer>();
    line.texture = pathMaterial;
    line.textureMode = textreMode;
    pathLine = &line;
    if (engine::GameObject* trail = followObject.get())
        pathTrail = trail->GetComponentInChildren<engine::ParticleSystem>(true);
}

void PathManager::FindPath()
{
    if (!canFindPath)
        return;
    engine::GameObject* player = engine().FindWithTag("Player");
    // Both error returns leave canFindPath true, so a later event can ask again.
    if (!player) {
        engine().debug.LogError("No Player TAG Found");
        return;
    }
    std::vector<PathTarget*> found;
    engine().FindObjectsOfType<PathTarget>(found);
    // Kept as Refs because FollowObject reads the first one on later frames, when that target may
    // be destroyed.
    pathtargets.assign(found.begin(), found.end());
    if (pathtargets.empty()) {
        engine().debug.LogError("No Path Found");
        return;
    }
    m_PlayerNode = player;
    AssignPath(*player, found.front()->gameObject());
    if (hasFollowTrail && followObject) {
        // The fade can reopen requests while a trail still runs: at 5 m/s a 30 m route takes 6 s,
        // but with the defaults the fade ends after about 2.6 s. Without the stop, two routines
        // would move the same object.
        StopRoutine(trail_);
        trail_ = StartRoutine(FollowObject());
    }
    canFindPath = false;
    if (engine::ParticleSystem* effect = pathTrail.get())
        effect->Play();
}

void PathManager::AssignPath(engine::GameObject& start, engine::GameObject& end)
{
    DeletePath();
    InitPath();
    const bool found = ComputeCorners(start.transform().position(), end.transform().position());
    // A failed search keeps the previous corners, so the old route is drawn again and the error is
    // logged only when there are none.
    if (!found && corners.empty())
        engine().debug.LogError("No Path Found");
    DrawRibbon();
    // A new request restarts the fade; two fades would fight over the alpha.
    StopRoutine(fade_);
    fade_ = StartRoutine(ChangePathAlpha());
}

void PathManager::AssignPath()
{
    // m_PlayerNode is not a scene field; unless other code sets it, a FindPath must have got as
    // far as choosing a target before this form can work.
    engine::GameObject* start = m_PlayerNode.get();
    engine::GameObject* end = m_TargetNode.get();
    if (!start || !end) {
        engine().debug.LogError(start ? "PathManager: no m_TargetNode to lead to" : "PathManager: no m_PlayerNode to start from");
        return;
    }
    AssignPath(*start, *end);
    canFindPath = false;
    if (engine::ParticleSystem* effect = pathTrail.get())
        effect->Play();
}

void PathManager::DeletePath()
{
    if (engine::LineRenderer* line = pathLine.get())
        engine().DestroyImmediate(line->gameObject());
    pathLine = nullptr;
}

void PathManager::Start()
{
    InitPath();
}

engine::Routine PathManager::ChangePathAlpha()
{
    float alpha = pathAlpha;
    SetAlpha(alpha);
    co_await engine::WaitForSeconds{pathTime};
    // Each step sets the alpha before lowering it: from 0.5 the steps set 0.5, 0.45 and so on down
    // to about 0. The bound lies one step below zero so that the step near 0 still runs; stopping
    // at 0 could leave a faint ribbon through rounding.
    while (alpha > -kFadeStep) {
        co_await engine::WaitForSeconds{kFadeStep};
        SetAlpha(alpha);
        alpha -= kFadeStep;
    }
    canFindPath = true;
}

engine::Routine PathManager::FollowObject()
{
    engine::GameObject* trail = followObject.get();
    if (!trail)
        co_return;
    // The trail runs from corner to corner; with fewer than two there is nowhere to run.
    if (corners.size() < 2) {
        if (!corners.empty())
            trail->transform().setPosition(corners.front());
        if (engine::ParticleSystem* effect = pathTrail.get())
            effect->Stop();
        co_return;
    }
    // Corner 0 is the starting place, so the run heads for corner 1. With three corners `next`
    // goes 1, 2, then (2 + 1) % 3 = 0, which ends the loop.
    std::size_t next = 1;
    trail->transform().setPosition(corners.front());
    trail->SetActive(true);
    while (next != 0) {
        trail = followObject.get();
        if (!trail || corners.size() < 2)
            break;
        // The rebuild in the previous frame may have shortened the route: with `next` at 4 and
        // three corners left, it becomes 2, the last valid index.
        next = std::min(next, corners.size() - 1);
        const engine::Vector3 moved = engine::Vec3::MoveTowards(trail->transform().position(), corners[next],
                                                        followSpeed * engine().time.deltaTime);
        trail->transform().setPosition(moved);
        if (engine::Vec3::Distance(moved, corners[next]) < kTrailReach)
            next = (next + 1) % corners.size();
        // The ribbon follows the moving bird: the route is rebuilt every frame, on the same ribbon.
        engine::GameObject* start = m_PlayerNode.get();
        PathTarget* target = pathtargets.empty() ? nullptr : pathtargets.front().get();
        // The result is not needed: on failure the last route stays in `corners` and the trail
        // keeps following it.
        if (start && target)
            ComputeCorners(start->transform().position(), target->transform().position());
        if (!pathLine)
            InitPath();
        DrawRibbon();
        if (engine::LineRenderer* line = pathLine.get())
            GradientColor.ApplyTo(*line);
        co_await engine::NextFrame{};
    }
    if (engine::ParticleSystem* effect = pathTrail.get())
        effect->Stop();
}

bool PathManager::ComputeCorners(const engine::Vector3& from, const engine::Vector3& to)
{
    const engine::NavigationSystem* navigation = engine().GetSystem<engine::NavigationSystem>();
    if (!navigation || !navigation->CalculatePath(from, to, engine::NavigationSystem::kAllAreas, path))
        return false;
    // The path keeps its corner storage, and so does `corners`: a rebuild per frame allocates nothing.
    corners.resize(path.corners.size());
    for (std::size_t i = 0; i < path.corners.size(); ++i)
        corners[i] = path.corners[i] + engine::Vector3(0.0f, pathOffset, 0.0f);
    return true;
}

void PathManager::DrawRibbon()
{
    engine::LineRenderer* line = pathLine.get();
    if (!line)
        return;
    line->startWidth = pathWidth;
    line->endWidth = pathWidth;
    line->SetPositions(corners.data(), static_cast<int>(corners.size()));
}

void PathManager::SetAlpha(float alpha) const
{
    if (engine::LineRenderer* line = pathLine.get())
        line->SetFloat("_Alpha", alpha);
}

void PathManager::describe(engine::TypeBuilder<PathManager>& type)
{
    type.field("m_TargetNode", &PathManager::m_TargetNode)
        .field("pathOffset", &PathManager::pathOffset)
        .field("pathWidth", &PathManager::pathWidth)
        .field("pathTime", &PathManager::pathTime)
        .field("pathAlpha", &PathManager::pathAlpha)
        .field("followSpeed", &PathManager::followSpeed)
        .field("GradientColor", &PathManager::GradientColor)
        .field("pathMaterial", &PathManager::pathMaterial)
        .field("textreMode", &PathManager::textreMode)
        .field("hasFollowTrail", &PathManager::hasFollowTrail)
        .field("followObject", &PathManager::followObject);
    // The cast picks the AssignPath without arguments; the two-object form is not offered to scene
    // events.
    type.operation("InitPath", &PathManager::InitPath)
        .operation("FindPath", &PathManager::FindPath)
        .operation("AssignPath", static_cast<void (PathManager::*)()>(&PathManager::AssignPath))
        .operation("DeletePath", &PathManager::DeletePath);
}
