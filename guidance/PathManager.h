#pragma once
// Shows the way from the bird to the live mission target: a route over the navigation mesh drawn as
// a ribbon slightly above the ground ("PathLine"), held at pathAlpha for pathTime seconds and then
// faded out in steps of 0.05 every 0.05 s (game time). Optionally a trail object runs along the
// route. Targets are the active PathTarget objects; FindPath is called by scene events (the level
// start, a hint button). While a path shows, new requests are ignored.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "guidance/LineGradient.h"

namespace engine {
class Engine;
class GameObject;
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace engine

class PathTarget;

class PathManager : public engine::Component {
public:
    static constexpr float kFadeStep = 0.05f;     // alpha per step, and seconds between steps
    static constexpr float kTrailReach = 1.0f;    // metres: a trail corner counts as reached

    engine::Ref<engine::GameObject> m_PlayerNode;  // route start, set by FindPath
    engine::Ref<engine::GameObject> m_TargetNode;  // route end of the argument-less AssignPath
    float pathOffset = 0.0f;   // metres added to every corner's height
    float pathWidth = 1.0f;    // metres, at both ends of the ribbon
    float pathTime = 2.0f;     // seconds of game time at full alpha
    float pathAlpha = 0.5f;    // the ribbon's starting "_Alpha"
    float followSpeed = 5.0f;  // metres per second of game time, the trail object's speed
    LineGradient GradientColor;  // applied to the ribbon while the trail runs
    std::string pathMaterial;    // the ribbon's texture under content/textures; its "_Alpha" fades
    engine::LineRenderer::TextureMode textreMode = engine::LineRenderer::TextureMode::Stretch;
    bool hasFollowTrail = false;
    engine::Ref<engine::GameObject> followObject;  // the trail object; a particle effect below it is the trail
    std::vector<engine::Vector3> corners;  // the current route, start first, heights already offset
    engine::NavMeshPath path;              // the last route computed
    engine::Ref<engine::LineRenderer> pathLine;  // the ribbon, on the generated "PathLine" object
    bool canFindPath = true;
    engine::Ref<engine::ParticleSystem> pathTrail;
    std::vector<engine::Ref<PathTarget>> pathtargets;  // the active targets of the last FindPath

    // The scene's path manager, searched for on every call.
    static PathManager* Instance(engine::Engine& engine);

    // Makes a fresh "PathLine" ribbon object and finds the trail effect.
    void InitPath();
    // The request: route from the object tagged "Player" to the first active PathTarget.
    void FindPath();
    // Routes from `start` to `end`, draws the ribbon and starts the fade.
    void AssignPath(engine::GameObject& start, engine::GameObject& end);
    // The same from m_PlayerNode to m_TargetNode; then blocks new requests and plays the trail effect.
    void AssignPath();
    // Destroys the ribbon object at once, if there is one.
    void DeletePath();

    void Start() override;

    static void describe(engine::TypeBuilder<PathManager>& type);

private:
    engine::Routine ChangePathAlpha();
    engine::Routine FollowObject();
    // Fills `corners` with the route between the two points, raised by pathOffset. False (and
    // `corners` untouched) when there is no route.
    bool ComputeCorners(const engine::Vector3& from, const engine::Vector3& to);
    void DrawRibbon();
    void SetAlpha(float alpha) const;

    engine::RoutineHandle fade_;
    engine::RoutineHandle trail_;
};
