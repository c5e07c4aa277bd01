/*
 * Checks how levels are put together in scene data. The first test loads a small nest level
 * written as JSON, moves the bird in and out of the nest by hand, and follows the button presses
 * through to the calls the FakeHud records. The second starts no engine: it reads the Gameplay
 * scene from the content folder as plain JSON, adds up positions along object paths and compares
 * distances with collider radii. Renaming an object on one of those paths makes it fail even if
 * the layout is right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "missions/nest.h"
#include "tests/missions/MissionWorld.h"

namespace {

// A nest-building level wired from relays and props only: while the bird stands in the nest volume
// the HUD action button is armed; each press delivers a stick; the fifth completes the activity.
const char* kNestLevel = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird"},
     "stick": [{"ref": "/Carried"}]}}]},
  {"name": "Carried", "active": false},
  {"name": "HUD", "components": [{"type": "FakeHud", "fields": {"ActionButton": {"ref": "/HUD/Action"}}}],
   "children": [{"name": "Action", "active": false, "components": [{"type": "Button"}]}]},
  {"name": "Sequence", "components": [{"type": "Kest::ActivityManager", "fields": {"Activity": [
     {"LevelIndex": 1, "m_Activity": {"ref": "/Levels/BuildTheNest"}}]}}]},
  {"name": "Levels", "children": [
    {"name": "BuildTheNest", "components": [{"type": "Kest::Activity", "fields": {"Cash": 300}}], "children": [
      {"name": "Nest", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
        {"type": "Kest::TriggerEvents", "fields": {"TriggerTags": ["Player"],
           "OnTriggerEnterEvent": [{"target": "/Levels/BuildTheNest/Nest", "call": "AssignEvents"}]}},
        {"type": "Kest::ButtonEventsAssign", "fields": {
           "OnButtonClick": [{"target": "/Levels/BuildTheNest/Nest", "call": "nestMeshOn"}]}},
        {"type": "nest", "fields": {
           "sticks": [{"ref": "/S0"}, {"ref": "/S1"}, {"ref": "/S2"}, {"ref": "/S3"}, {"ref": "/S4"}],
           "nestMesh": [{"ref": "/M0"}, {"ref": "/M1"}, {"ref": "/M2"}, {"ref": "/M3"}],
           "On_Complete": [{"target": "/Levels/BuildTheNest", "call": "ActivityComplete", "arg": 0}]}}]}]}]},
  {"name": "Bird", "tag": "Player", "transform": {"position": [0, 0, -10]}, "components": [
     {"type": "Animator"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
     {"type": "SphereCollider", "fields": {"radius": 0.5}}]},
  {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false},
  {"name": "S3", "active": false}, {"name": "S4", "active": false},
  {"name": "M0", "active": false}, {"name": "M1", "active": false}, {"name": "M2", "active": false},
  {"name": "M3", "active": false}]})";

TEST(LevelWiring, FiveDeliveriesThroughTheActionButtonCompleteTheNestLevel)
{
    MissionWorld world;
    // Matches the LevelIndex of the one entry in the level's activity list, and is set before Load
    // so that it is in place when the scene comes up.
    world.engine.preferences().SetInt("Activity", 1);
    ASSERT_TRUE(world.Load("Gameplay", kNestLevel)) << world.lastError;
    world.Frames(2);
    engine::Transform& bird = world.Find("/Bird")->transform();
    engine::Button& action = world.Get<engine::Button>("/HUD/Action");
    const auto& hud = world.Get<FakeHud>("/HUD").calls;

    for (int delivery = 1; delivery <= 5; ++delivery) {
        SCOPED_TRACE("delivery " + std::to_string(delivery));
        world.Find("/Carried")->SetActive(true);  // the bird picked a stick up
        // On the first pass this shows that the button starts unarmed; on later ones, that leaving
        // the nest disarmed it again.
        EXPECT_FALSE(action.Press());              // nothing armed outside the nest
        // The nest stands at the origin with a box reaching from -2 to 2, so this is its middle.
        // At z = -10 the bird's sphere of radius 0.5 ends at -9.5, well outside.
        bird.setPosition(engine::Vector3(0.0f));
        world.Frames(2);
        EXPECT_TRUE(action.Press());
        EXPECT_FALSE(world.Find("/Carried")->activeSelf());
        bird.setPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
        world.Frames(2);
    }
    EXPECT_EQ(world.Get<nest>("/Levels/BuildTheNest/Nest").counter, 5);
    EXPECT_TRUE(world.Find("/M3")->activeSelf());
    // Compares the whole list, so a second completion or any other recorded HUD call would fail it
    // too; 300 is the activity's Cash.
    EXPECT_EQ(hud, (std::vector<std::string>{"MissionComplete 300"}));
    EXPECT_EQ(world.log->Count("BuildTheNest Activity Start"), 1);
    EXPECT_EQ(world.log->Count("BuildTheNest Activity Completed"), 1);
}

// The game's nest level: the bird has to fetch every stick. No spot lies in a stick's pick-up volume
// and in the nest's delivery volume at once (the bird's own radius counted on both sides), so a
// stick cannot be picked up and delivered without carrying it.
struct SceneNode {
    engine::Vector3 position{0.0f};  // world, from the parents' offsets (the level's pieces are not turned)
    const nlohmann::json* node = nullptr;
};

// Follows a path one name at a time, adding each object's position on the way down. For
// "/Level1/Nest/Drop" the index goes 1, 8, 13 and then 18, past the length of 17, which ends the
// loop. The result points into objects, which must outlive it; a name that is not found gives a
// null node.
SceneNode FindNode(const nlohmann::json& objects, const std::string& path)
{
    SceneNode found;
    const nlohmann::json* level = &objects;
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        found.node = nullptr;
        for (const nlohmann::json& object : *level) {
            if (object.value("name", "") == name)
                found.node = &object;
        }
        if (!found.node)
            return {};
        if (found.node->contains("transform") && found.node->at("transform").contains("position")) {
            const nlohmann::json& p = found.node->at("transform").at("position");
            found.position += engine::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
        // Static because level still points at it on the next pass, where the empty list leads to
        // the not-found return.
        static const nlohmann::json kNoChildren = nlohmann::json::array();
        level = found.node->contains("children") ? &found.node->at("children") : &kNoChildren;
        at = end + 1;
    }
    return found;
}

// The first SphereCollider decides; 0.5 stands in for a radius the scene leaves out, and 0 means
// there is no such collider. The node must have been found and have a components list.
float SphereRadius(const SceneNode& node)
{
    for (const nlohmann::json& component : node.node->at("components")) {
        if (component.value("type", "") == "SphereCollider")
            return component.value("fields", nlohmann::json::object()).value("radius", 0.5f);
    }
    return 0.0f;
}

TEST(LevelWiring, EveryStickOfTheNestLevelLiesOutOfReachOfTheNest)
{
    nlohmann::json scene;
    std::ifstream(std::string(QM_CONTENT) + "/scenes/Gameplay.scene.json") >> scene;
    const nlohmann::json& objects = scene.at("objects");
    float bird = 0.0f;
    const SceneNode player = FindNode(objects, "/Player");
    ASSERT_TRUE(player.node);
    for (const nlohmann::json& component : player.node->at("components")) {
        if (component.value("type", "") == "CapsuleCollider")
            bird = component.value("fields", nlohmann::json::object()).value("radius", 0.5f);
    }
    // A player without a capsule would otherwise count as radius 0 and loosen the distance check
    // below.
    ASSERT_GT(bird, 0.0f);
    const SceneNode drop = FindNode(objects, "/Level1/Nest/Drop");
    ASSERT_TRUE(drop.node);
    const float nestReach = SphereRadius(drop);
    ASSERT_GT(nestReach, 0.0f);
    for (int i = 0; i < 5; ++i) {
        const SceneNode stick = FindNode(objects, "/Level1/Sticks/Stick" + std::to_string(i));
        ASSERT_TRUE(stick.node) << i;
        // Height is left out: the distance along the ground is never more than the full one, so
        // passing here holds in three dimensions too.
        const float apart = std::hypot(stick.position.x - drop.position.x, stick.position.z - drop.position.z);
        // The bird touches a volume when its centre is within that volume's radius plus its own,
        // so both sums together must be less than the distance. With radii 1 and 2 and a bird of
        // 0.5 that means more than 4.
        EXPECT_GT(apart, SphereRadius(stick) + nestReach + 2.0f * bird) << "stick " << i;
    }
}

}  // namespace
