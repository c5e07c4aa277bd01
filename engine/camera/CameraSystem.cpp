/*
 * Keeps lists of raw pointers to brains, virtual cameras and followers and runs them in a fixed
 * order: cameras compute their shots, the due brains tick, and in the late phase the followers
 * come last. Code called from these loops may add or remove entries, so a removal only nulls its
 * slot, and Compact erases the nulls once driving_ is back at 0. Impulses sit apart in a fixed
 * array and are summed on demand for a given game time.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollower.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace engine {

CameraSystem::CameraSystem()
{
    brains_.reserve(4);
    cameras_.reserve(32);
}

VirtualCameraBase* CameraSystem::PickLive() const
{
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* camera : cameras_) {
        if (!camera || !camera->IsLive())
            continue;
        // The stamp counts only between equal priorities: with priorities 10, 10 and 5 and stamps
        // 1, 2 and 3, the camera stamped 2 wins.
        if (!best || camera->m_Priority > best->m_Priority ||
            (camera->m_Priority == best->m_Priority && camera->activationStamp() > best->activationStamp()))
            best = camera;
    }
    return best;
}

void CameraSystem::UpdateCameras(float dt)
{
    ++driving_;
    // The size and the entry are read anew each turn, because an update may append a camera, which
    // can reallocate the vector, or null one. A camera appended here is still updated in this
    // pass.
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        if (cameras_[i] && cameras_[i]->IsLive())
            cameras_[i]->UpdateCameraState(dt);
    }
    --driving_;
    Compact();
}

void CameraSystem::AddImpulse(const Vector3& velocity, float duration, float frequency, double now)
{
    // ImpulseOffset would never count an impulse without length, yet storing it could push out a
    // live one.
    if (duration <= 0.0f)
        return;
    // Takes the first unused or finished slot. When all 16 are live the loop runs to its end, and
    // slot is left on the one with the earliest start.
    Impulse* slot = &impulses_[0];
    for (Impulse& impulse : impulses_) {
        const bool over = !impulse.used || now - impulse.start >= impulse.duration;
        if (over) {
            slot = &impulse;
            break;
        }
        if (impulse.start < slot->start)
            slot = &impulse;
    }
    *slot = Impulse{velocity, now, duration, frequency, true};
}

Vector3 CameraSystem::ImpulseOffset(double now) const
{
    Vector3 sum{0.0f};
    for (const Impulse& impulse : impulses_) {
        if (!impulse.used)
            continue;
        // If now lies before the start, the age counts as 0 and the impulse gives its full
        // velocity.
        const float age = static_cast<float>(std::max(0.0, now - impulse.start));
        if (age >= impulse.duration)
            continue;
        // A cosine that starts at full strength and fades out quadratically to exactly 0 at the end.
        const float fade = 1.0f - age / impulse.duration;
        const float wave = std::cos(2.0f * Mathf::PI * impulse.frequency * age);
        // For a duration of 0.5 and a frequency of 12, an age of 0.25 gives a fade of 0.5 and a
        // wave of cos(6 pi) = 1, so a quarter of the velocity remains.
        sum += impulse.velocity * (fade * fade * wave);
    }
    return sum;
}

double CameraSystem::Clock(const Engine& engine)
{
    return engine.time.inFixedStep ? engine.time.fixedTime : engine.time.time;
}

void CameraSystem::PhysicsStep(Engine&, float dt)
{
    Drive(true, dt);
}

void CameraSystem::AfterLateUpdate(Engine&, float dt)
{
    Drive(false, dt);
    RunFollowers();
}

void CameraSystem::AddBrain(CameraBrain& brain)
{
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end())
        brains_.push_back(&brain);
}

void CameraSystem::RemoveBrain(CameraBrain& brain)
{
    auto it = std::find(brains_.begin(), brains_.end(), &brain);
    if (it == brains_.end())
        return;
    *it = nullptr;
    dirty_ = true;
    Compact();
}

void CameraSystem::AddCamera(VirtualCameraBase& camera)
{
    // Stamped even when already listed, so a camera enabled again wins ties as the most recent.
    camera.activationStamp_ = ++nextStamp_;
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void CameraSystem::RemoveCamera(VirtualCameraBase& camera)
{
    auto it = std::find(cameras_.begin(), cameras_.end(), &camera);
    if (it == cameras_.end())
        return;
    *it = nullptr;
    dirty_ = true;
    Compact();
}

void CameraSystem::AddFollower(CameraFollower& follower)
{
    if (std::find(followers_.begin(), followers_.end(), &follower) == followers_.end())
        followers_.push_back(&follower);
}

void CameraSystem::RemoveFollower(CameraFollower& follower)
{
    auto it = std::find(followers_.begin(), followers_.end(), &follower);
    if (it == followers_.end())
        return;
    *it = nullptr;
    dirty_ = true;
    Compact();
}

void CameraSystem::RunFollowers()
{
    ++driving_;
    // By index: a follower may enable another one, which is appended.
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        if (CameraFollower* follower = followers_[i])
            follower->AfterCameraUpdate();
    }
    --driving_;
    Compact();
}

void CameraSystem::Drive(bool physicsPhase, float dt)
{
    bool due = false;
    // With no brain due the cameras are not updated either. Otherwise a scene with only late
    // brains would also advance its cameras, damping included, in every physics step.
    for (CameraBrain* brain : brains_)
        due = due || (brain && brain->UpdatesInPhysicsStep() == physicsPhase && brain->UpdatesAutomatically());
    if (!due)
        return;
    UpdateCameras(dt);
    ++driving_;
    for (std::size_t i = 0; i < brains_.size(); ++i) {
        CameraBrain* brain = brains_[i];
        // Checked again here because an earlier Tick may have removed this brain or changed its
        // settings.
        if (brain && brain->UpdatesInPhysicsStep() == physicsPhase && brain->UpdatesAutomatically())
            brain->Tick(*this, dt);
    }
    --driving_;
    Compact();
}

void CameraSystem::Compact()
{
    // driving_ is a count, not a flag, so that if one loop runs inside another only the outermost
    // erases entries and no index shifts under a running loop.
    if (driving_ > 0 || !dirty_)
        return;
    brains_.erase(std::remove(brains_.begin(), brains_.end(), nullptr), brains_.end());
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
    followers_.erase(std::remove(followers_.begin(), followers_.end(), nullptr), followers_.end());
    dirty_ = false;
}

}  // namespace engine
