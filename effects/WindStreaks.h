#pragma once
// Streaks of wind rushing past the camera while the bird flies faster than cruise. Each streak is
// a thin line standing still in the world, spawned ahead of the camera in a ring around its view
// (clear of the middle, where the bird is) and lined up with the bird's flight; the camera, moving
// with the bird, flies through them, so they stream outward past the edges of the picture. A line
// is as long as the bird flies in StreakSeconds and fades in and out over its Lifetime.
//
// Spawning runs at Rate per second times the speed fraction (as SpeedCues: 0 at CruiseSpeed, 1 at
// BoostSpeed). The lines are Count LineRenderers this component adds to its own object when it
// wakes (the renderer draws them as camera-facing ribbons); an unused one has alpha 0. Places
// come from the component's own generator (RandomSeed), so runs repeat and the engine's random
// source is left alone. Ages run on game time. Nothing is allocated after waking.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
class Rigidbody;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class WindStreaks : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<engine::Rigidbody> Body;     // the bird's
    engine::Ref<engine::Transform> Camera;   // the rendering camera's object
    int Count = 32;                 // lines at most at once
    float Rate = 50.0f;             // lines a second at full speed
    float CruiseSpeed = 20.0f;      // m/s: none at or below
    float BoostSpeed = 60.0f;       // m/s: the full rate at or above
    float NearAhead = 12.0f;        // metres ahead of the camera, nearest spawn
    float FarAhead = 40.0f;         // metres ahead, farthest spawn
    float InnerRadius = 2.5f;       // metres from the view's axis: the middle stays clear
    float OuterRadius = 9.0f;       // metres from the view's axis
    float Lifetime = 0.6f;          // seconds
    float StreakSeconds = 0.06f;    // a line's length is the distance flown in this time
    float Width = 0.035f;           // metres at the head, tapering to nothing
    engine::Vector3 Color{0.92f, 0.95f, 1.0f};
    float Alpha = 0.55f;
    int RandomSeed = 1;

    // --- state ---
    int live = 0;            // lines shown now
    long spawned = 0;        // lines spawned since waking

    void Awake() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<WindStreaks>& type);

private:
    struct Streak {
        engine::Vector3 head{0.0f};  // world, metres: the front end
        engine::Vector3 tail{0.0f};
        float age = 0.0f;
        float lifetime = 0.0f;       // 0: unused
    };

    void Spawn(const engine::Transform& camera, const engine::Vector3& velocity);
    void Age(float dt);
    void Draw();
    float NextUnit();  // [0, 1)

    std::vector<Streak> streaks_;
    std::vector<engine::Ref<engine::LineRenderer>> lines_;
    float owed_ = 0.0f;  // fraction of a line the rate has built up
    std::uint32_t rng_ = 1;
};
