// Resting bodies sleep, and whatever the game or the world does to one wakes it: a sleeping body
// must behave as if it had never slept.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/math/Vec3.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

// The constructor lays a floor whose top is at y = 0 (centre -0.5, height 1) and sets a one-metre
// crate on it at its rest height, 0.5, then runs the world until the crate sleeps. engine() and
// physics() are public because the acts in the table below are lambdas outside the class and
// cannot reach protected members.
class Sleeping : public testing::PhysicsFixture {
public:
    Engine& engine() { return e; }
    PhysicsWorld& physics() { return *world; }

protected:
    Sleeping()
    {
        floor = &Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        box = &Cube("Crate", {0, 0.5f, 0});
        Steps(200);  // 4 s: settled and asleep
    }

    Rigidbody& Cube(const std::string& name, const Vector3& at)
    {
        GameObject& object = Object(name, at);
        object.AddComponent<BoxCollider>().size = {1, 1, 1};
        return object.AddComponent<Rigidbody>();
    }

    BoxCollider* floor = nullptr;
    Rigidbody* box = nullptr;
};

TEST_F(Sleeping, ARestingBodyFallsAsleepAndStaysPut)
{
    // Checked before the position is taken: a crate still settling would spoil the exact
    // comparison below.
    ASSERT_TRUE(box->IsSleeping());
    const Vector3 rest = box->transform().position();
    EXPECT_NEAR(0.5f, rest.y, 0.05f);
    Steps(50);
    EXPECT_TRUE(box->IsSleeping());
    // Compared exactly, not within a tolerance: a sleeping body may not creep at all over these 50
    // steps (1 s).
    EXPECT_EQ(rest, box->transform().position());
}

// One way to wake the crate. The act gets the fixture, the crate and the floor's collider and uses
// whichever it needs. The sign of rise picks the check: 0.2 asks for more than 20 cm up, -0.05 for
// more than 5 cm down.
struct Wake {
    const char* what;
    std::function<void(Sleeping&, Rigidbody&, BoxCollider&)> act;
    // After the act and a few steps: the body's height has moved past this from its rest height
    // (0 when the act only needs to wake it).
    float rise;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a row would show
// up as raw bytes.
void PrintTo(const Wake& wake, std::ostream* out)
{
    *out << wake.what;
}

class WakesOn : public Sleeping, public ::testing::WithParamInterface<Wake> {
public:
    // Opens the protected Cube to the acts, which hold a Sleeping& and cast it to this class.
    Rigidbody& Spawn(const std::string& name, const Vector3& at) { return Cube(name, at); }
};

TEST_P(WakesOn, AnythingTheGameOrTheWorldDoesToIt)
{
    ASSERT_TRUE(box->IsSleeping());
    const float rest = box->transform().position().y;
    GetParam().act(*this, *box, *floor);
    // Half a second. It must be long enough for the slowest act: the dropped cube starts with its
    // underside at 1.5, half a metre above the crate's top, and needs about 0.32 s, or 16 steps,
    // to land. It must also be short enough that a crate woken without moving has not gone back to
    // sleep.
    Steps(25);
    EXPECT_FALSE(box->IsSleeping()) << GetParam().what;
    const float moved = box->transform().position().y - rest;
    if (GetParam().rise > 0.0f) {
        EXPECT_GT(moved, GetParam().rise) << GetParam().what;
    } else if (GetParam().rise < 0.0f) {
        EXPECT_LT(moved, GetParam().rise) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WakesOn,
    ::testing::Values(
        Wake{"velocity", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.setVelocity({0, 5, 0}); }, 0.2f},
        Wake{"angular velocity", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.setAngularVelocity({0, 3, 0}); }, 0.0f},
        Wake{"force", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.AddForce({0, 500, 0}); }, 0.02f},
        Wake{"impulse", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.AddForce({0, 5, 0}, ForceMode::Impulse); }, 0.2f},
        Wake{"move position", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.MovePosition({0, 3, 0}); }, 0.5f},
        Wake{"teleport", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.transform().setPosition({0, 3, 0}); }, 0.5f},
        // The body's own transform is untouched: only its world placement changes.
        Wake{"carried by a parent that moves",
             [](Sleeping& s, Rigidbody& b, BoxCollider&) {
                 // The crate is hung on the carrier first, so that the carrier's move takes it
                 // along. Lifted 3 m, it falls about 1.2 m in the half second that follows, which
                 // still leaves it well over the 0.5 m asked for.
                 GameObject& carrier = s.engine().CreateGameObject("Carrier");
                 b.transform().SetParent(&carrier.transform());
                 carrier.transform().setPosition({0, 3, 0});
             },
             0.5f},
        Wake{"world gravity turned up",
             [](Sleeping& s, Rigidbody&, BoxCollider&) { s.physics().setGravity({0, 9.81f, 0}); }, 0.05f},
        Wake{"gravity use", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.useGravity = false; }, 0.0f},
        Wake{"constraints", [](Sleeping&, Rigidbody& b, BoxCollider&) { b.constraints = RigidbodyConstraints::FreezeRotation; }, 0.0f},
        Wake{"floor removed", [](Sleeping& s, Rigidbody&, BoxCollider& f) { s.engine().DestroyImmediate(f.gameObject()); }, -0.05f},
        Wake{"floor disabled", [](Sleeping&, Rigidbody&, BoxCollider& f) { f.setEnabled(false); }, -0.05f},
        Wake{"floor lowered", [](Sleeping&, Rigidbody&, BoxCollider& f) { f.transform().setPosition({0, -2.5f, 0}); }, -0.05f},
        Wake{"floor shrunk", [](Sleeping&, Rigidbody&, BoxCollider& f) { f.size = Vector3(0.2f, 0.01f, 0.2f); }, -0.05f},
        Wake{"floor raised into it", [](Sleeping&, Rigidbody&, BoxCollider& f) { f.transform().setPosition({0, 0.2f, 0}); }, 0.2f},
        Wake{"a falling body lands on it",
             [](Sleeping& s, Rigidbody&, BoxCollider&) { static_cast<WakesOn&>(s).Spawn("Dropped", {0, 2.0f, 0}); }, 0.0f}),
    [](const ::testing::TestParamInfo<Wake>& info) {
        // Test names may hold only letters, digits and underscores, so "floor removed" becomes
        // floor_removed. The descriptions must stay distinct after this change. The cast keeps
        // isalnum defined where char is signed.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace engine
