/*
 * Runs a camera brain through engine frames and checks which virtual camera it shows, how it moves
 * from one shot to the next and in which phase it updates. The blend tests share one order of
 * calls: place the cameras, run a frame so the first shot is taken, change a priority or switch a
 * camera off, run one frame that starts the blend at weight 0, then run the time to be measured.
 * Without that first settling frame the switch would itself be the first shot, which cuts. Cameras
 * stand apart on the x axis, so the brain's x tells which shot, or what mix of two, is shown.
 */
#include <memory>
#include <ostream>

#include "engine/camera/CameraBrain.h"
#include "engine/log/Debug.h"
#include "engine/math/Quat.h"
#include "tests/engine/camera/CameraRig.h"

namespace engine {
namespace {

using testing::CameraRig;
using testing::ExpectNear;
using Style = CameraBlendDefinition::Style;

class CameraBrainPick : public CameraRig {};

// The camera with the top priority is created between the other two, so neither the first nor the
// last one made can win by its place in the order. Both ways of leaving are tried: deactivating
// the object and disabling the component.
TEST_F(CameraBrainPick, ShowsHighestPriorityAndFallsBackWhenItLeaves)
{
    brain->m_DefaultBlend = {Style::Cut, 0.0f};
    VirtualCamera& low = PlacedCamera("Low", {1, 0, 0}, 10);
    VirtualCamera& high = PlacedCamera("High", {2, 0, 0}, 12);
    VirtualCamera& middle = PlacedCamera("Middle", {3, 0, 0}, 11);

    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    ExpectNear({2, 0, 0}, BrainPosition());

    high.gameObject().SetActive(false);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &middle);
    ExpectNear({3, 0, 0}, BrainPosition());

    middle.setEnabled(false);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);

    // A priority raised at run time takes over on the next update.
    middle.setEnabled(true);
    // Both cameras come back with priorities below Low's 10, so Low stays on. High is the latest
    // to be activated here, which shows that recency does not outweigh priority.
    middle.m_Priority = 5;
    high.gameObject().SetActive(true);
    high.m_Priority = 1;
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
}

// With equal priorities the later activation wins. Switching First off and on again counts as a
// new activation even though no frame runs in between, so it overtakes Second.
TEST_F(CameraBrainPick, TieGoesToTheMostRecentlyActivated)
{
    VirtualCamera& first = PlacedCamera("First", {1, 0, 0}, 10);
    VirtualCamera& second = PlacedCamera("Second", {2, 0, 0}, 10);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &second);

    first.gameObject().SetActive(false);
    first.gameObject().SetActive(true);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &first);
}

// With nothing to show, the brain leaves its transform alone. That holds before any shot, at the
// hand-set position, and after the last camera goes, when it stays at that camera's shot and does
// not return to where it began.
TEST_F(CameraBrainPick, NoLiveCameraLeavesTheCameraWhereItIs)
{
    brain->transform().localPosition = {7, 8, 9};
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear({7, 8, 9}, BrainPosition());

    VirtualCamera& only = PlacedCamera("Only", {1, 0, 0}, 10);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &only);
    ExpectNear({1, 0, 0}, BrainPosition());  // the first shot always cuts

    only.gameObject().SetActive(false);
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear({1, 0, 0}, BrainPosition());
}

// From camera A at x = 0 to camera B at x = 10: the brain's x is 10 times the blend weight.
struct BlendCase {
    // Also the suffix of the generated test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    CameraBlendDefinition blend;
    double after;   // seconds after the switch
    float weight;   // expected weight of B
    bool blending;  // still blending then
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase. Without it a failure prints the raw bytes of the struct.
void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

// CameraRig already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CameraBrainBlendCases : public CameraRig, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBrainBlendCases, WeightFollowsTheDefaultBlend)
{
    const BlendCase& c = GetParam();
    brain->m_DefaultBlend = c.blend;
    PlacedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = PlacedCamera("B", {10, 0, 0}, 5);
    e.Frame(testing::kFrame);

    // B goes from 5 to 20 and passes A's 10, which makes the next frame the switch.
    b.m_Priority = 20;
    e.Frame(testing::kFrame);  // the switch: the blend starts at weight 0
    EXPECT_EQ(brain->IsBlending(), !c.blend.IsCut());
    EXPECT_NEAR(c.blend.IsCut() ? 10.0f : 0.0f, BrainPosition().x, 1e-4f);

    // Time counts from the switch frame. A case with 0.0 runs no frames at all, so for cuts the
    // checks below look at the switch frame itself.
    Run(c.after);
    EXPECT_NEAR(10.0f * c.weight, BrainPosition().x, 2e-3f);
    EXPECT_EQ(brain->IsBlending(), c.blending);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
}

// Builds the blend in two steps so that a table entry can carry its curve keys inline.
CameraBlendDefinition Custom(float seconds, std::vector<CameraBlendKey> keys)
{
    CameraBlendDefinition blend(Style::Custom, seconds);
    blend.m_CustomCurve = std::move(keys);
    return blend;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CameraBrainBlendCases,
    ::testing::Values(BlendCase{"LinearAtHalfTime", {Style::Linear, 2.0f}, 1.0, 0.5f, true},
                      BlendCase{"LinearDone", {Style::Linear, 2.0f}, 2.1, 1.0f, false},
                      BlendCase{"EaseInOutAtHalfTime", {Style::EaseInOut, 2.0f}, 1.0, 0.5f, true},
                      BlendCase{"EaseInOutEarly", {Style::EaseInOut, 2.0f}, 0.5, 0.15625f, true},
                      BlendCase{"HardInAtHalfTime", {Style::HardIn, 2.0f}, 1.0, 0.125f, true},
                      BlendCase{"CustomCurve", Custom(1.0f, {{0, 0}, {0.5f, 0.9f}, {1, 1}}), 0.25, 0.45f, true},
                      BlendCase{"Cut", {Style::Cut, 2.0f}, 0.0, 1.0f, false},
                      BlendCase{"ZeroTimeCuts", {Style::EaseInOut, 0.0f}, 0.0, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraBrainBlending : public CameraRig {};

TEST_F(CameraBrainBlending, MixesPositionRotationAimAndFieldOfView)
{
    brain->m_DefaultBlend = {Style::Linear, 2.0f};
    VirtualCamera& a = PlacedCamera("A", {0, 0, 0}, 10, 40.0f);
    VirtualCamera& b = PlacedCamera("B", {10, 0, 0}, 5, 80.0f);
    b.transform().localRotation = Quat::Euler(0, 90, 0);
    e.Frame(testing::kFrame);
    EXPECT_FLOAT_EQ(40.0f, camera->fieldOfView);
    (void)a;

    b.m_Priority = 20;
    e.Frame(testing::kFrame);
    // Half of the 2 s linear blend, so each value is the midpoint: 40 and 80 give a field of view
    // of 60, and yaws of 0 and 90 give 45.
    Run(1.0);
    EXPECT_NEAR(60.0f, camera->fieldOfView, 0.01f);
    EXPECT_NEAR(45.0f, brain->transform().eulerAngles().y, 0.05f);
    EXPECT_NEAR(45.0f, Quat::ToEuler(brain->AimRotation()).y, 0.05f) << "what the player steers by blends too";
    Run(1.1);
    EXPECT_FLOAT_EQ(80.0f, camera->fieldOfView);
    EXPECT_NEAR(90.0f, brain->transform().eulerAngles().y, 1e-3f);
}

TEST_F(CameraBrainBlending, ChangedDefaultBlendAppliesToLaterSwitchesOnly)
{
    brain->m_DefaultBlend = {Style::Linear, 1.0f};
    VirtualCamera& a = PlacedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = PlacedCamera("B", {10, 0, 0}, 5);
    e.Frame(testing::kFrame);

    b.m_Priority = 20;
    e.Frame(testing::kFrame);
    brain->m_DefaultBlend = {Style::Cut, 0.0f};  // mid-blend: the running blend keeps its own
    Run(0.5);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend(), CameraBlendDefinition(Style::Linear, 1.0f));
    EXPECT_NEAR(5.0f, BrainPosition().x, 2e-3f);
    // Brings the total to 1.1 s, past the 1 s blend, so the loop below starts with no blend
    // running and B shown.
    Run(0.6);

    // The new default stays in force for every switch after it, until changed again.
    int priority = 30;
    // B is on screen, so starting with A makes each of the three steps a real switch. The
    // priorities 30, 40 and 50 each beat all earlier ones, and a cut must show the new shot within
    // the same frame.
    for (VirtualCamera* next : {&a, &b, &a}) {
        next->m_Priority = priority;
        priority += 10;
        e.Frame(testing::kFrame);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(brain->ActiveVirtualCamera(), next);
        ExpectNear(next->State().position, BrainPosition());
    }
}

// The second blend takes its start from the mixed position, not from B's shot. It begins at x = 5
// and runs its own full 2 s, so after 1 s it is halfway from 5 to A's 0, at 2.5. Starting from B
// would have made the picture jump to 10.
TEST_F(CameraBrainBlending, SwitchingMidBlendStartsFromWhereTheCameraIs)
{
    brain->m_DefaultBlend = {Style::Linear, 2.0f};
    VirtualCamera& a = PlacedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = PlacedCamera("B", {10, 0, 0}, 5);
    e.Frame(testing::kFrame);
    b.m_Priority = 20;
    e.Frame(testing::kFrame);
    Run(1.0);
    ASSERT_NEAR(5.0f, BrainPosition().x, 2e-3f);

    b.gameObject().SetActive(false);  // back to A, from the middle of the way
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_NEAR(5.0f, BrainPosition().x, 2e-3f);
    Run(1.0);
    EXPECT_NEAR(2.5f, BrainPosition().x, 2e-3f);
}

// The outgoing camera leaves (or is destroyed) while the brain blends away from it: the blend
// goes on from its last shot.
class CameraBrainOutgoing : public CameraRig, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraBrainOutgoing, GoneOutgoingCameraIsHeldAtItsLastShot)
{
    const bool destroy = GetParam();
    brain->m_DefaultBlend = {Style::Linear, 2.0f};
    GameObject& target = e.CreateGameObject("Target");
    VirtualCamera& chase = PlacedCamera("Chase", {0, 0, 0}, 10);
    // With a zero offset the chase camera's shot depends on where the target is, so moving the
    // target later reveals whether the blend still reads the live camera.
    chase.m_Follow = &target.transform();
    chase.m_FollowOffset = {0, 0, 0};
    VirtualCamera& fixed = PlacedCamera("Fixed", {10, 0, 0}, 5);
    e.Frame(testing::kFrame);
    fixed.m_Priority = 20;
    e.Frame(testing::kFrame);  // blending from Chase (at x = 0) to Fixed
    ASSERT_TRUE(brain->IsBlending());

    if (destroy)
        e.Destroy(chase.gameObject());
    else
        chase.gameObject().SetActive(false);
    e.Frame(testing::kFrame);  // a destroyed object goes at the end of this frame
    target.transform().localPosition = {-100, 0, 0};  // would drag a live chase camera along
    // The frame above already used up one kFrame of the blend, so this completes exactly 1 s of 2
    // s. Held at x = 0, the outgoing shot gives a midpoint of 5. Had it followed the target all
    // the way to -100, the midpoint would be -45.
    Run(1.0 - testing::kFrame);
    EXPECT_NEAR(5.0f, BrainPosition().x, 2e-3f);
    Run(1.1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(10.0f, BrainPosition().x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(DeactivatedOrDestroyed, CameraBrainOutgoing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Destroyed" : "Deactivated"; });

// The brain only follows its camera in the phase its update method names.
struct MethodCase {
    const char* name;
    CameraBrain::UpdateMethod method;
    bool movesInShortFrame;  // a frame of 0.01 s runs no physics step
    // Tells whether the brain has reached the new shot by the end of this frame, so it is also
    // true for methods that already moved in the first one.
    bool movesInStepFrame;   // the next 0.01 s frame completes one step
};

void PrintTo(const MethodCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraBrainUpdateMethod : public CameraRig, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(CameraBrainUpdateMethod, MovesOnlyInItsPhase)
{
    const MethodCase& c = GetParam();
    VirtualCamera& shot = PlacedCamera("Shot", {0, 0, 0}, 10);
    // Takes the first shot at x = 0 before the method under test is set, so what follows measures
    // only later moves.
    brain->ManualUpdate();
    ASSERT_EQ(brain->ActiveVirtualCamera(), &shot);
    brain->m_UpdateMethod = c.method;

    shot.transform().localPosition = {1, 0, 0};
    e.Frame(0.01);
    EXPECT_EQ(c.movesInShortFrame, BrainPosition().x == 1.0f);
    e.Frame(0.01);
    EXPECT_EQ(c.movesInStepFrame, BrainPosition().x == 1.0f);

    brain->ManualUpdate();  // works whatever the method
    EXPECT_EQ(1.0f, BrainPosition().x);
}

// Two frames of 0.01 s add up to one physics step of 0.02 s. FixedUpdate therefore moves only in
// the second, and ManualUpdate moves in neither.
INSTANTIATE_TEST_SUITE_P(
    Methods, CameraBrainUpdateMethod,
    ::testing::Values(MethodCase{"LateUpdate", CameraBrain::UpdateMethod::LateUpdate, true, true},
                      MethodCase{"SmartUpdate", CameraBrain::UpdateMethod::SmartUpdate, true, true},
                      MethodCase{"FixedUpdate", CameraBrain::UpdateMethod::FixedUpdate, false, true},
                      MethodCase{"ManualUpdate", CameraBrain::UpdateMethod::ManualUpdate, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraBrainBlending, FixedUpdateBrainBlendsInStepTime)
{
    brain->m_UpdateMethod = CameraBrain::UpdateMethod::FixedUpdate;
    brain->m_DefaultBlend = {Style::Linear, 1.0f};
    PlacedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = PlacedCamera("B", {10, 0, 0}, 5);
    e.Frame(0.02);
    b.m_Priority = 20;
    e.Frame(0.02);   // the switch step
    // Each step must advance the blend by its own 0.02 s: five steps make 0.1 s of the 1 s blend,
    // so x = 1. Counting the whole 0.1 s frame in every step would give x = 5.
    e.Frame(0.1);    // five more steps of 0.02 s
    EXPECT_NEAR(1.0f, BrainPosition().x, 1e-3f);
}

// Builds its own engine because CameraRig always adds the camera system. The sink goes in before
// the component, since the warning is expected as soon as the brain is added. Manual updates and
// frames must still run, with no active camera as the result.
TEST(CameraBrainSetup, WithoutCameraSystemWarnsAndStaysPut)
{
    Engine e;
    auto sink = std::make_shared<CapturingSink>();
    e.debug.AddSink(sink);
    GameObject& cam = e.CreateGameObject("Main Camera");
    CameraBrain& brain = cam.AddComponent<CameraBrain>();
    EXPECT_TRUE(sink->Contains("CameraBrain on 'Main Camera': the engine has no CameraSystem, the camera will not move"));
    brain.ManualUpdate();
    e.Frame(testing::kFrame);
    EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
}

}  // namespace
}  // namespace engine
