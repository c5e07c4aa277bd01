/*
 * Checks how objects and components live in the engine: the order of lifecycle calls, activation,
 * destruction, parenting, search, scene loads and focus. Probes write lines such as "A.Awake" into
 * a journal shared with the fixture, and tests compare it after clearing out the lines of earlier
 * steps. Engine frames drive the updates, and the frame lengths are picked with the 0.02 s fixed
 * step in mind, because an extra fixed step adds lines to the journal.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quat;
using engine::Vector3;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    // The tolerance bounds the distance between the two points, not the difference on each axis.
    if (glm::length(a - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

struct Fixture : ::testing::Test {
    TestWorld world;
    // Has to stay below the world, because members are initialised in the order they are declared
    // and this one refers into it.
    engine::Engine& e = world.engine;
    // Members are destroyed in reverse order, so the fixture lets go of the journal before the
    // world and its objects are gone.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // The journal is attached only after AddComponent has returned. On an active object Awake and
    // OnEnable have run by then and are missed, so tests that want to see them add the probe to an
    // inactive object.
    Probe& AddProbe(GameObject& object)
    {
        auto& probe = object.AddComponent<Probe>();
        probe.journal = journal;
        return probe;
    }
};

}  // namespace

TEST_F(Fixture, LifecycleRunsInFrameOrderAndStartComesOnce)
{
    GameObject& a = e.CreateGameObject("A");
    // Switched off before the probe is added, so that Awake waits for SetActive(true) and finds
    // the journal in place.
    a.SetActive(false);
    AddProbe(a);
    a.SetActive(true);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    journal->lines.clear();
    e.Frame(0.01);  // no fixed step yet; Start precedes the first updates
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
    journal->lines.clear();
    e.Frame(0.01);  // 0.02 s banked: one fixed step
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    GameObject& b = e.CreateGameObject("B");
    AddProbe(b);
    journal->lines.clear();
    e.Frame(0.02);  // a step is due before B has started: B starts first
    // Calls go phase by phase across the objects, with both FixedUpdates before the first Update,
    // and A, created first, leads in each phase. B.Start comes ahead of it all, so B gets no fixed
    // step before its Start.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                                        "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Fixture, DeactivatingDisablesTheSubtreeAndReactivatingDoesNotWakeAgain)
{
    GameObject& parent = e.CreateGameObject("P");
    GameObject& child = e.CreateGameObject("C");
    child.transform().SetParent(&parent.transform());
    AddProbe(child);
    // Lets the child start first; otherwise its Start would still be due after the reactivation
    // below.
    e.Frame(1.0 / 60);
    journal->lines.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by the parent, which is why it comes back with the parent
    // without being switched on itself.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"C.OnDisable"}));
    e.Frame(1.0 / 60);
    EXPECT_EQ(journal->Count("C.Update"), 0);

    parent.SetActive(true);
    e.Frame(1.0 / 60);
    EXPECT_EQ(journal->Count("C.Awake"), 0);
    EXPECT_EQ(journal->Count("C.Start"), 0);
    EXPECT_EQ(journal->Count("C.OnEnable"), 1);
    EXPECT_EQ(journal->Count("C.Update"), 1);
}

TEST_F(Fixture, AnInactiveObjectWakesOnlyWhenFirstActivated)
{
    GameObject& a = e.CreateGameObject("A");
    a.SetActive(false);
    Probe& probe = AddProbe(a);
    // Disabled while the object is still inactive, to separate two conditions: waking needs only
    // an active object, while OnEnable and Start also need the component enabled.
    probe.setEnabled(false);
    EXPECT_TRUE(journal->lines.empty());
    a.SetActive(true);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Awake"}));  // disabled: awake but not enabled
    probe.setEnabled(true);
    e.Frame(1.0 / 60);
    // No FixedUpdate is listed because 1/60 s is shorter than the 0.02 s step.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Fixture, DestroyWaitsForTheEndOfTheFrameAndRefsThenReadNull)
{
    // The two frames below add up to about 0.033 s, enough for a 0.02 s step, which would put a
    // FixedUpdate line into the exact list compared at the end.
    e.time.fixedDeltaTime = 10.0f;  // no physics steps in the way
    GameObject& a = e.CreateGameObject("A");
    Probe& probe = AddProbe(a);
    // Refs can still be asked after their object is gone. The plain references a and probe must
    // not be used once the second frame has run.
    engine::Ref<GameObject> objectRef(a);
    engine::Ref<Probe> probeRef(probe);
    e.Frame(1.0 / 60);
    journal->lines.clear();

    e.Destroy(a);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    e.Frame(1.0 / 60);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    // The object lives through a full frame after Destroy, with both updates, and only then is
    // disabled and destroyed.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(e.FindByPath("/A"), nullptr);
}

TEST_F(Fixture, DestroyImmediateOfAComponentLeavesTheObject)
{
    GameObject& a = e.CreateGameObject("A");
    Probe& probe = AddProbe(a);
    engine::Ref<Probe> probeRef(probe);
    // Takes effect within the call, with no frame needed. From here on the probe reference
    // dangles, so the checks go through the Ref and the owning object.
    e.DestroyImmediate(probe);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(journal->Has("A.OnDestroy"));
    e.Frame(1.0 / 60);  // no update of the removed component
    EXPECT_EQ(journal->Count("A.Update"), 0);
}

TEST_F(Fixture, ReparentingKeepsWorldPlacementUnlessAskedNotTo)
{
    GameObject& parent = e.CreateGameObject("P");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = Quat::Euler(0, 90, 0);
    parent.transform().localScale = {2, 2, 2};
    GameObject& child = e.CreateGameObject("C");
    child.transform().localPosition = {1, 2, 3};

    // Keeping the world placement means new local values: under a parent scaled by 2, a world
    // scale of 1 needs a local scale of 0.5.
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(Near(child.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(child.path(), "/P/C");

    child.transform().SetParent(nullptr, false);
    EXPECT_EQ(child.path(), "/C");
    child.transform().localPosition = {0, 0, 1};
    child.transform().SetParent(&parent.transform(), false);  // local kept: 1 forward of a parent facing +x, scale 2
    // Local (0, 0, 1) scaled by 2 is (0, 0, 2), turned 90 degrees about y it is (2, 0, 0), and the
    // parent's position brings it to (12, 0, 0).
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));
}

TEST_F(Fixture, ReparentingRefusesCyclesAndKeepsSiblingOrder)
{
    GameObject& root = e.CreateGameObject("Root");
    GameObject& a = e.CreateGameObject("A");
    GameObject& b = e.CreateGameObject("B");
    a.transform().SetParent(&root.transform());
    b.transform().SetParent(&root.transform());
    // The refusal raises no error and leaves the tree as it was, so a caller has to look at the
    // parent to notice it.
    root.transform().SetParent(&a.transform());  // under its own child: refused
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(a.siblingIndex(), 0);
    EXPECT_EQ(b.siblingIndex(), 1);
    // Moving B to the front pushes A back to second place; finding A by path does not depend on
    // that order.
    b.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &b);
    EXPECT_EQ(e.FindByPath("/Root/A"), &a);
}

TEST_F(Fixture, SearchByTypeAndTagSkipsInactiveObjectsUnlessAsked)
{
    GameObject& music = e.CreateGameObject("Music");
    music.setTag("BGM");
    GameObject& hidden = e.CreateGameObject("Hidden");
    AddProbe(hidden);
    hidden.SetActive(false);
    EXPECT_EQ(e.FindWithTag("BGM"), &music);
    EXPECT_EQ(e.FindWithTag("Player"), nullptr);
    // The only probe sits on the inactive object, so the plain search finds nothing, and passing
    // true brings it into view.
    EXPECT_EQ(e.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(e.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(Fixture, PersistentObjectsSurviveASingleSceneLoad)
{
    // The loader finds component types by registered name, so this has to come before the scene
    // that uses "Probe".
    world.engine.registry.Add<Probe>("Probe");
    ASSERT_TRUE(world.Load("First", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]},
                                                     {"name": "Local"}]})"));
    // Has to be called before the second load, which replaces the first scene and takes Local with
    // it. Keeper moves to the persistent scene but keeps its path.
    e.DontDestroyOnLoad(*e.FindByPath("/Keeper"));
    ASSERT_TRUE(world.Load("Second", R"({"objects": [{"name": "Other"}]})"));
    EXPECT_NE(e.FindByPath("/Keeper"), nullptr);
    EXPECT_EQ(e.FindByPath("/Local"), nullptr);
    EXPECT_NE(e.FindByPath("/Other"), nullptr);
    EXPECT_TRUE(e.FindByPath("/Keeper")->scene().isPersistent());
}

TEST_F(Fixture, FocusChangesReachActiveComponentsAtTheEndOfTheFrame)
{
    GameObject& a = e.CreateGameObject("A");
    AddProbe(a);
    // The call only notes the change. The component hears of it during the next frame, so the
    // journal is checked both before and after that frame.
    e.SetApplicationFocus(false);
    EXPECT_FALSE(journal->Has("A.Blur"));
    e.Frame(1.0 / 60);
    EXPECT_TRUE(journal->Has("A.Blur"));
}
