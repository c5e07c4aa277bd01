/*
 * Checks which objects are told that a trigger volume was entered or left, and how often. The
 * tests place colliders, put logging components on the objects, run some physics steps and compare
 * the logged lines, which hold the event and the other object's name and tag. Some tests start
 * from BallInsideZone, with one enter already logged on each side; the rest build their own scene.
 * Disabling or destroying objects, even from inside a callback, covers the cases where enters and
 * exits must still pair up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using testing::TriggerLog;
using Calls = std::vector<std::string>;

class TriggerVolumes : public testing::PhysicsFixture {
protected:
    // A trigger box 4 m wide around the origin and a weightless ball inside it, both logging.
    void BallInsideZone()
    {
        zone = &Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        zone->gameObject().setTag("Finish");
        zoneLog = &zone->gameObject().AddComponent<TriggerLog>();
        ball = &Ball("Ball", {0, 0, 0});
        ball->useGravity = false;
        ball->gameObject().setTag("Player");
        ballLog = &ball->gameObject().AddComponent<TriggerLog>();
        // The enter has to be logged before a test acts, so that whatever is logged later is the
        // result of that act.
        Steps(2);
        // ASSERT_EQ needs a function that returns void, which is why the objects are handed over
        // through fields.
        ASSERT_EQ(Calls{"enter Ball/Player"}, zoneLog->calls);
        ASSERT_EQ(Calls{"enter Zone/Finish"}, ballLog->calls);
    }

    // Null until BallInsideZone runs, and set anew by each call. Destroying an object does not
    // clear these pointers, so a test that destroys one must hold a Ref to know whether it is
    // still there.
    BoxCollider* zone = nullptr;
    Rigidbody* ball = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* ballLog = nullptr;
};

TEST_F(TriggerVolumes, FallingBallEntersAndLeavesOnceEach)
{
    // The zone spans y 4 to 6 and the ball starts above it at 8, ending far below, so one enter
    // and one exit are due on each side. These locals hide the fixture's fields of the same names.
    BoxCollider& zone = Box("Zone", {0, 5, 0}, {4, 2, 4}, true);
    zone.gameObject().setTag("Finish");
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    Rigidbody& ball = Ball("Ball", {0, 8, 0});
    ball.gameObject().setTag("Player");
    auto& ballLog = ball.gameObject().AddComponent<TriggerLog>();

    Steps(100);  // 2 s: the ball falls about 19 m, through the zone
    EXPECT_EQ((Calls{"enter Ball/Player", "exit Ball/Player"}), zoneLog.calls);
    EXPECT_EQ((Calls{"enter Zone/Finish", "exit Zone/Finish"}), ballLog.calls);
}

TEST_F(TriggerVolumes, LeavingByDisableOrDestroyReportsOneExit)
{
    // The two flags say whose log can still hear the exit. A deactivated ball counts as not
    // surviving: it still exists, but its log is disabled.
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool ballSurvives;
        bool zoneSurvives;
    };
    // The lambdas capture this and read ball and zone only when called, so each one acts on the
    // pair built for its own round.
    const Case cases[] = {
        {"ball collider disabled", [this] { ball->GetComponent<SphereCollider>()->setEnabled(false); },
         true, true},
        {"ball deactivated", [this] { ball->gameObject().SetActive(false); }, false, true},
        {"ball destroyed at frame end", [this] { e.Destroy(ball->gameObject()); }, false, true},
        {"ball destroyed at once", [this] { e.DestroyImmediate(ball->gameObject()); }, false, true},
        {"zone disabled", [this] { zone->setEnabled(false); }, true, true},
        {"zone destroyed", [this] { e.DestroyImmediate(zone->gameObject()); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallInsideZone();
        // Taken before the act, because it may destroy either object and only a Ref can tell
        // afterwards.
        const Ref<TriggerLog> ballLogRef(ballLog);
        const Ref<TriggerLog> zoneLogRef(zoneLog);
        c.leave();
        // More than one step, so that an exit reported twice would show up as an extra line.
        Steps(3);
        // A deactivated log is disabled and hears nothing more; a live one hears the exit once.
        if (c.zoneSurvives) {
            EXPECT_EQ((Calls{"enter Ball/Player", "exit Ball/Player"}), zoneLogRef->calls);
        }
        if (c.ballSurvives) {
            EXPECT_EQ((Calls{"enter Zone/Finish", "exit Zone/Finish"}), ballLogRef->calls);
        }
        // A Ref tests false once its object is destroyed, so only what is left gets removed. A
        // leftover ball or zone would overlap the next round's pair at the origin and add calls to
        // their logs.
        if (ballLogRef)
            e.DestroyImmediate(ballLogRef->gameObject());
        if (zoneLogRef)
            e.DestroyImmediate(zoneLogRef->gameObject());
    }
}

TEST_F(TriggerVolumes, ReenablingAColliderInsideEntersAgain)
{
    BallInsideZone();
    auto* sphere = ball->GetComponent<SphereCollider>();
    // Off and on again with no step between: the pair must not be treated as an unbroken overlap,
    // so both the exit and the second enter are expected.
    sphere->setEnabled(false);
    sphere->setEnabled(true);
    Steps(2);
    EXPECT_EQ((Calls{"enter Ball/Player", "exit Ball/Player", "enter Ball/Player"}), zoneLog->calls);
}

TEST_F(TriggerVolumes, DisabledComponentsHearNothing)
{
    BoxCollider& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& deaf = zone.gameObject().AddComponent<TriggerLog>();
    deaf.setEnabled(false);
    // A second log on the same object, left enabled, proves that the overlap was reported, so the
    // silence of the first comes from its being disabled.
    auto& hearing = zone.gameObject().AddComponent<TriggerLog>();
    Ball("Ball", {0, 0, 0}).useGravity = false;
    Steps(2);
    EXPECT_TRUE(deaf.calls.empty());
    EXPECT_EQ(Calls{"enter Ball/Untagged"}, hearing.calls);
}

TEST_F(TriggerVolumes, ReportOnlyWhenARigidBodyTakesPart)
{
    // A foot trigger on a child of the bird's body touches the static ground; a static trigger on
    // the same ground hears nothing of it.
    BoxCollider& ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& groundLog = ground.gameObject().AddComponent<TriggerLog>();
    // This box spans y -0.5 to 0.5 and so reaches into the ground, whose top is at 0.
    BoxCollider& marker = Box("Marker", {3, 0, 0}, {1, 1, 1}, true);
    auto& markerLog = marker.gameObject().AddComponent<TriggerLog>();

    GameObject& bird = Object("Bird", {0, 0.6f, 0});
    // With height 1 around y = 0.6 the capsule ends at 0.1, clear of the ground, so only the foot
    // can touch it.
    bird.AddComponent<CapsuleCollider>().height = 1;
    Rigidbody& body = bird.AddComponent<Rigidbody>();
    // Held in place, the bird cannot fall and close that gap.
    body.constraints = RigidbodyConstraints::FreezeAll;
    // Placed in world space before it is parented, and it must stay there: read as relative to the
    // bird, the same numbers would put it at y = 0.65, out of reach of the ground. With radius 0.1
    // it spans -0.05 to 0.15.
    GameObject& foot = Object("Foot", {0, 0.05f, 0});
    foot.transform().SetParent(&bird.transform());
    auto& footTrigger = foot.AddComponent<SphereCollider>();
    footTrigger.radius = 0.1f;
    footTrigger.isTrigger = true;
    auto& footLog = foot.AddComponent<TriggerLog>();

    Steps(3);
    EXPECT_EQ(Calls{"enter Ground/Untagged"}, footLog.calls);  // not its own bird
    EXPECT_EQ(Calls{"enter Foot/Untagged"}, groundLog.calls);
    EXPECT_TRUE(markerLog.calls.empty());  // it overlaps the ground, but neither side has a body
}

TEST_F(TriggerVolumes, OtherColliderIsTheBodyPartThatTouched)
{
    BoxCollider& zone = Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    GameObject& bird = Object("Bird", {0, 0, 0});
    bird.AddComponent<SphereCollider>();
    auto& beak = bird.AddComponent<BoxCollider>();
    // One metre long around z = 4.5, the box spans 4 to 5 and lies inside the zone, which begins
    // at 4. The sphere stays back at the origin.
    beak.center = {0, 0, 4.5f};
    beak.size = {0.2f, 0.2f, 1};
    Rigidbody& body = bird.AddComponent<Rigidbody>();
    body.useGravity = false;
    auto& birdLog = bird.AddComponent<TriggerLog>();
    // Added to the zone, not to the bird. It keeps the address of the collider it is handed,
    // because the log gives only the object's name and cannot tell the bird's two colliders apart.
    struct Beak : Component {
        Collider* seen = nullptr;
        void OnTriggerEnter(Collider& other) override { seen = &other; }
    };
    auto& zoneWatch = zone.gameObject().AddComponent<Beak>();
    Steps(2);
    EXPECT_EQ(&beak, zoneWatch.seen);
    EXPECT_EQ(Calls{"enter Bird/Untagged"}, zoneLog.calls);
    EXPECT_EQ(Calls{"enter Zone/Untagged"}, birdLog.calls);
}

TEST_F(TriggerVolumes, ObjectsDestroyedFromAnEnterHearNoUnmatchedExit)
{
    // On its first enter the crusher destroys the entering ball and the other ball, whose enter is
    // still queued behind it.
    struct Crusher : Component {
        void OnTriggerEnter(Collider& other) override
        {
            // B goes first, while its own enter is still waiting; the lookup gives null on later
            // calls, once B is gone.
            if (GameObject* b = engine().FindByPath("/B"))
                engine().DestroyImmediate(*b);
            engine().DestroyImmediate(other.gameObject());
        }
    };
    BoxCollider& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>();
    zone.gameObject().AddComponent<Crusher>();
    // The logs are destroyed with their balls, so their calls are mirrored into vectors that
    // outlive them.
    Calls heardByA;
    Calls heardByB;
    Rigidbody& a = Ball("A", {0, 0, 0});
    a.useGravity = false;
    a.gameObject().AddComponent<TriggerLog>().mirror = &heardByA;
    Rigidbody& b = Ball("B", {1, 0, 0});
    b.useGravity = false;
    b.gameObject().AddComponent<TriggerLog>().mirror = &heardByB;
    Steps(3);
    // The zone heard A enter, so it must hear A leave. B's enter was never delivered, so neither
    // an enter nor an exit of B may appear.
    EXPECT_EQ((Calls{"enter A/Untagged", "exit A/Untagged"}), zoneLog.calls);
    EXPECT_TRUE(heardByA.empty());
    EXPECT_TRUE(heardByB.empty());
    EXPECT_EQ(nullptr, e.FindByPath("/A"));
}

}  // namespace
}  // namespace engine
