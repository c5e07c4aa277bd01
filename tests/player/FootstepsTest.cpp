/*
 * Reports foot contacts by hand and checks which tracks, dust, splashes and sounds the shared
 * steps manager produces. A contact starts at a StepTrigger, which records it and passes it to the
 * manager above it in the hierarchy; the manager then looks at the surface below the foot, emits
 * particles from its own copies of the effect templates and gives the foot a clip. Both feet share
 * the manager's lock-out, waitrack, so a step of one foot can silence the other until enough game
 * time has passed. Tests therefore run frames between contacts that should both count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "player/StepTrigger.h"
#include "player/StepsManager.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// Ground (layer 0, top at y = 0) under x < 5, water (layer 4, a trigger, top at y = 0) under x > 5.
// The walker carries the manager and two feet 0.05 above its origin; the effects are inactive templates.
class Walker {
public:
    // The world is a member, so each Walker has its own scene, and the pointers below are valid
    // only as long as that Walker lives.
    PlayerWorld world;
    StepsManager* manager = nullptr;
    StepTrigger* left = nullptr;
    StepTrigger* right = nullptr;
    engine::Collider* ground = nullptr;

    // `managerFields` is pasted in behind the last field of the manager, so it must be empty or
    // begin with a comma. It may repeat a key that is already set: the "no sounds" case passes a
    // second "clips" and relies on the later value winning.
    void Load(const std::string& managerFields = "", Vector3 at = Vector3(0.0f))
    {
        const std::string position = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                                     std::to_string(at.z) + "]";
        ASSERT_TRUE(world.Load("Steps", R"({"objects": [
          {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
          {"name": "Water", "layer": 4, "transform": {"position": [10, -0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [10, 1, 10]}}]},
          {"name": "Templates", "children": [
            {"name": "Tracks", "active": false, "transform": {"position": [0, 0.3, 0]},
             "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}}]},
            {"name": "Dust", "active": false, "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}}]},
            {"name": "Splash", "active": false, "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}}]}]},
          {"name": "Walker", "transform": {"position": )" + position + R"(}, "components": [{"type": "StepsManager", "fields": {
             "Tracks": {"ref": "/Templates/Tracks", "component": "ParticleSystem"},
             "Dust": {"ref": "/Templates/Dust", "component": "ParticleSystem"},
             "WaterSplash": {"ref": "/Templates/Splash", "component": "ParticleSystem"},
             "GroundLayer": 1, "WaterMask": 16, "StepsVolume": 0.35, "Scale": [2, 2, 2],
             "clips": ["grass1", "grass2"], "WaterClips": ["water1"])" + managerFields + R"(}}],
           "children": [
             {"name": "FootL", "transform": {"position": [-0.1, 0.05, 0]},
              "components": [{"type": "StepTrigger", "fields": {"m_SoundType": "ThreeDimensionSound"}}]},
             {"name": "FootR", "transform": {"position": [0.1, 0.05, 0]}, "components": [{"type": "StepTrigger"}]}]},
          {"name": "Stray", "components": [{"type": "StepTrigger"}]}
        ]})")) << world.lastError;
        world.Frames(1);
        // Brings the colliders to their scene positions, so that the look below a foot finds the
        // ground or the water in the first contact.
        world.physics->SyncTransforms();
        manager = world.Find("/Walker")->GetComponent<StepsManager>();
        left = world.Find("/Walker/FootL")->GetComponent<StepTrigger>();
        right = world.Find("/Walker/FootR")->GetComponent<StepTrigger>();
        ground = world.Find("/Ground")->GetComponent<engine::Collider>();
    }

    // Load must have run before these counts are read. Until the first step, `manager->Tracks`
    // still refers to the template; afterwards it refers to the copy, so the counts follow the
    // system that really emits.
    int Tracks() const { return manager->Tracks->particleCount(); }
    int Dust() const { return manager->Dust->particleCount(); }
    int Splash() const { return manager->WaterSplash->particleCount(); }
    std::string Clip(const StepTrigger& foot) const { return foot.StepAudio->clip; }
};

// Walker is kept apart from the gtest fixture so that the table test can build a new one for each
// case.
class FootstepsTest : public ::testing::Test, public Walker {};

TEST_F(FootstepsTest, FeetFindTheirManagerAndSetUpTheirSound)
{
    Load();
    EXPECT_EQ(manager, left->_StepsManager.get());
    ASSERT_TRUE(left->StepAudio);
    // Only the left foot has a sound type in the scene, so the right one shows the default, a flat
    // sound.
    EXPECT_FLOAT_EQ(1.0f, left->StepAudio->spatialBlend);
    EXPECT_FLOAT_EQ(0.0f, right->StepAudio->spatialBlend);
    EXPECT_FLOAT_EQ(0.35f, left->StepAudio->volume);

    // A foot with no manager above it keeps the default volume and never steps.
    auto* stray = world.Find("/Stray")->GetComponent<StepTrigger>();
    EXPECT_FLOAT_EQ(1.0f, stray->StepAudio->volume);
    // With no manager the contact isn't even recorded, unlike a contact during the lock-out, where
    // HasTrack becomes true.
    stray->OnTriggerEnter(*ground);
    EXPECT_FALSE(stray->HasTrack());
}

TEST_F(FootstepsTest, SecondFootWithinTheLockOutIsIgnored)
{
    Load();
    left->OnTriggerEnter(*ground);
    // No frame runs between the two contacts, so the lock-out started by the left foot is still
    // on.
    right->OnTriggerEnter(*ground);
    EXPECT_EQ(1, Tracks());
    EXPECT_EQ(30, Dust());
    EXPECT_TRUE(right->HasTrack());  // the contact is still recorded
    EXPECT_TRUE(Clip(*right).empty());

    // The copies live under the manager with their local placement, the templates stay untouched.
    EXPECT_EQ(&manager->transform(), manager->Tracks->transform().parent());
    EXPECT_NEAR(0.3f, manager->Tracks->transform().localPosition->y, 1e-6f);
    // Scale applies to the tracks but not to the splash, which keeps the scale of its template.
    EXPECT_EQ(Vector3(2.0f), manager->Tracks->transform().localScale);
    EXPECT_EQ(Vector3(1.0f), manager->WaterSplash->transform().localScale);
    EXPECT_FALSE(world.Find("/Templates/Tracks")->activeSelf());

    // 13 / 60 is about 0.217 s; 12 frames would land right on the 0.2 s limit.
    world.Frames(13);  // past 0.2 s of game time
    // The foot still counts as planted from the ignored contact. Without this exit the next enter
    // would leave no track.
    right->OnTriggerExit(*ground);
    right->OnTriggerEnter(*ground);
    EXPECT_EQ(2, Tracks());
    // Index 1 is the second track, after the one of the left foot. Its x is that of the right
    // foot, and its y lies just above the ground's top at 0.
    const engine::Particle& track = manager->Tracks->GetParticle(1);
    EXPECT_NEAR(0.1f, track.position.x, 1e-5f);
    EXPECT_NEAR(0.0085f, track.position.y, 1e-4f);
}

TEST_F(FootstepsTest, SurfaceUnderTheFootChoosesEffectsAndSound)
{
    struct Case {
        const char* name;
        Vector3 at;
        const char* fields;
        int tracks, dust, splash;
        bool groundSound, waterSound;
    };
    // 17 is 16 + 1, so layer 0 is in both masks and the ground has to win. In the case at 1.2 the
    // foot is at 1.25, which is more than 1 above the ground.
    const Case cases[] = {
        {"ground", {0, 0, 0}, "", 1, 30, 0, true, false},
        {"water", {10, 0, 0}, "", 0, 0, 30, false, true},
        {"in both masks", {0, 0, 0}, R"(, "WaterMask": 17)", 1, 30, 0, true, false},
        {"more than 1 below", {0, 1.2f, 0}, "", 0, 0, 0, false, false},
        {"no sounds", {0, 0, 0}, R"(, "clips": [])", 1, 30, 0, false, false},
    };
    for (const Case& c : cases) {
        // The lock-out, the particles and the last clip would otherwise leak from one case into
        // the next.
        auto walker = std::make_unique<Walker>();
        walker->Load(c.fields, c.at);
        // The ground collider is passed even when the walker stands over water, which shows that
        // the surface is found below the foot and not taken from the collider that was touched.
        walker->left->OnTriggerEnter(*walker->ground);
        EXPECT_EQ(c.tracks, walker->Tracks()) << c.name;
        EXPECT_EQ(c.dust, walker->Dust()) << c.name;
        EXPECT_EQ(c.splash, walker->Splash()) << c.name;
        const std::string clip = walker->Clip(*walker->left);
        // With two ground clips either may be picked, so the test accepts both.
        EXPECT_EQ(c.groundSound, clip == "grass1" || clip == "grass2") << c.name << ": " << clip;
        EXPECT_EQ(c.waterSound, clip == "water1") << c.name << ": " << clip;
        EXPECT_EQ(!clip.empty(), walker->left->StepAudio->isPlaying()) << c.name;
    }
}

TEST_F(FootstepsTest, SwitchedOffStepsStillLockOutAndCreateTheEffects)
{
    Load();
    // Switching steps off suppresses only the particles and the sound. The rest of the step runs
    // as usual, as the next two checks show.
    manager->EnableSteps(false);
    left->OnTriggerEnter(*ground);
    EXPECT_TRUE(manager->waitrack);
    EXPECT_TRUE(manager->Tracks->gameObject().activeInHierarchy());  // the copy, not the template
    EXPECT_EQ(0, Tracks());
    EXPECT_EQ(0, Dust());
    EXPECT_TRUE(Clip(*left).empty());
}

TEST_F(FootstepsTest, APlantedFootTouchingASecondColliderLeavesNoSecondTrack)
{
    Load(R"(, "waitforNextStep": 0)");
    // The manager is loaded with 0 and the foot's own Wait is set after loading, so the 0.1 found
    // below can only have been handed over during the contact.
    left->Wait = 0.1f;
    left->OnTriggerEnter(*ground);
    EXPECT_FLOAT_EQ(0.1f, manager->waitforNextStep);
    // 10 / 60 is about 0.167 s, past the 0.1 s wait, so the lock-out can't be what stops the
    // second track.
    world.Frames(10);
    ASSERT_FALSE(manager->waitrack);
    left->OnTriggerEnter(*ground);  // still planted
    // The repeated contact reaches the manager and starts the lock-out again, although it prints
    // nothing.
    EXPECT_TRUE(manager->waitrack);
    EXPECT_EQ(1, Tracks());
}

}  // namespace
