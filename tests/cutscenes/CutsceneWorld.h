/*
 * Builds the temporary content and the scene that the cutscene tests run on, and offers short
 * accessors to its objects. The constructor registers systems and component types and writes the
 * animator and timeline files; LoadLevel then loads a scene that refers to them by name, so that
 * order is fixed. Scene events call the probe by operation name, and tests read its strings back
 * through seen(). Object paths are repeated in the scene text, the probe, the accessors and the
 * tests, so renaming an object means changing all of them.
 */
#pragma once
// A MissionWorld with timelines, the player and cutscenes folders' components and a level with one
// cutscene: the game manager and the bird (its model a child with its own animator, a timeline
// handler on the bird), the camera rig, a recording HUD with a skip button, the cutscene manager,
// a ranger the cutscene animates, and the cutscene itself (/Intro, inactive: director, events,
// cameras) started by /Trigger. A probe records what each cutscene event found when it fired.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cutscenes/CutscenesComponents.h"
#include "cutscenes/TimelineController.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "engine/animation/Animator.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "player/PlayerComponents.h"
#include "tests/missions/MissionWorld.h"

// What a cutscene event saw: "<what> player=<0|1> cameras=<0|1> skip=<0|1> playing=<0|1> last=<0|1>".
class CutsceneProbe : public engine::Component {
public:
    // One string for each event in the order fired. It lives on the component, so a reloaded level
    // starts with an empty list.
    std::vector<std::string> seen;

    // Builds the string while the event is still being handled, so it captures the order of the
    // handover and not just its result. The three objects must exist, since their lookups are
    // dereferenced unchecked; a missing manager is allowed and reads as 0 for both playing and
    // last. The flags use activeSelf, so cameras=0 means that the Cameras object itself was
    // switched off, not merely that /Intro above it was.
    void Mark(const std::string& what)
    {
        const Kest::TimelineManager* manager = Kest::TimelineManager::Instance();
        auto flag = [](bool on) { return on ? "1" : "0"; };
        engine::Engine& e = engine();
        seen.push_back(what + " player=" + flag(e.FindByPath("/Player")->activeSelf()) +
                       " cameras=" + flag(e.FindByPath("/Intro/Cameras")->activeSelf()) +
                       " skip=" + flag(e.FindByPath("/HUD/Skip")->activeSelf()) +
                       " playing=" + flag(manager && manager->IsTimelinePlaying()) +
                       " last=" + flag(manager && manager->IslastTimeline));
    }

    // Makes Mark callable from scene data; the level's "call": "Mark" entries depend on this name.
    static void describe(engine::TypeBuilder<CutsceneProbe>& type) { type.operation("Mark", &CutsceneProbe::Mark); }
};

class CutsceneWorld : public MissionWorld {
public:
    // The Player track is deliberately bound to the ranger's model in the file, so a test can tell
    // whether the binding was replaced at run time. Its two keys give steady motion from x = 0 to
    // x = 10 over 12 s, about 0.83 m a second, from which the tests derive their expected
    // positions.
    CutsceneWorld()
    {
        engine.AddSystem<engine::TimelineSystem>();
        Kest::PlayerComponents::Register(engine);
        Kest::CutscenesComponents::Register(engine.registry);
        // Must match the type name in the scene text, and must come before any LoadLevel call.
        engine.registry.Add<CutsceneProbe>("CutsceneProbe");
        std::filesystem::create_directories(folder / "content" / "animators");
        std::filesystem::create_directories(folder / "content" / "timelines");
        // The states carry only names, which is enough for the tests to ask which one is current.
        // Every animator in the level uses this controller. Each temporary stream closes at the
        // end of its statement, so the files are complete before a level is loaded.
        std::ofstream(folder / "content" / "animators" / "Figure.controller.json") << R"({
          "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Fly"}, {"name": "Wave"}]})";
        // 12 s: the bird's model flies 10 m along x, the ranger waves, one wide shot, the cutscene's
        // own hierarchy hidden at the end.
        std::ofstream(folder / "content" / "timelines" / "Intro.timeline.json") << R"({"duration": 12, "tracks": [
          {"kind": "Activation", "stream": "Intro", "binding": ".", "spans": [[0, 12]]},
          {"kind": "Animation", "stream": "Player", "binding": "/Ranger/Model",
           "states": [{"at": 0, "state": "Fly"}], "keys": [{"at": 0, "position": [0, 0, 0]}, {"at": 12, "position": [10, 0, 0]}]},
          {"kind": "Animation", "stream": "Ranger", "binding": "/Ranger/Model", "states": [{"at": 0, "state": "Wave"}]},
          {"kind": "Camera", "stream": "Camera", "shots": [{"start": 0, "end": 12, "camera": "Cameras/Wide"}]}]})";
    }

    // Returns whether the load succeeded; on failure lastError tells why. It can be called again
    // on the same world to reload the level, after which objects from the earlier load must be
    // looked up afresh. Several starting values are chosen so that a change shows: the brain
    // begins in FixedUpdate, the shot camera and its parent begin inactive, and the shot's
    // priority of 50 beats the 10 of /PlayCam.
    bool LoadLevel(bool skipAble, bool lastTimeline)
    {
        // Written as bare true and false so they are JSON booleans, then spliced into the fields
        // of the cutscene's events component below.
        const std::string flags = std::string(R"("SkipAble": )") + (skipAble ? "true" : "false") +
                                  R"(, "LastTimeline": )" + (lastTimeline ? "true" : "false");
        return Load("Level", R"({"objects": [
          {"name": "GameManager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Player", "component": "Animator"}}}]},
          {"name": "Player", "transform": {"position": [0, 0, 0]}, "components": [
             {"type": "Animator", "fields": {"controller": "Figure"}},
             {"type": "Kest::CharacterController", "fields": {"m_Character": {"ref": "/Player/Model", "component": "Animator"}}},
             {"type": "TimelineHandler", "fields": {"m_Character": {"ref": "/Player/Model", "component": "Animator"}}}],
           "children": [{"name": "Model", "components": [{"type": "Animator", "fields": {"controller": "Figure"}}]}]},
          {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "fields": {"m_UpdateMethod": "FixedUpdate"}}]},
          {"name": "PlayCam", "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 10}}]},
          {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {"CameraBrain": {"ref": "/MainCamera"}}}]},
          {"name": "HUD", "components": [{"type": "FakeHud"}], "children": [{"name": "Skip", "components": [{"type": "Button"}]}]},
          {"name": "Cutscenes", "components": [{"type": "Kest::TimelineManager", "fields": {"SkipButton": {"ref": "/HUD/Skip"}}}]},
          {"name": "Ranger", "transform": {"position": [4, 0, 4]}, "components": [
             {"type": "Animator", "fields": {"controller": "Figure"}},
             {"type": "TimelineHandler", "fields": {"m_Character": {"ref": "/Ranger/Model", "component": "Animator"}}}],
           "children": [{"name": "Model", "components": [{"type": "Animator", "fields": {"controller": "Figure"}}]}]},
          {"name": "Probe", "components": [{"type": "CutsceneProbe"}]},
          {"name": "Intro", "active": false, "components": [
             {"type": "PlayableDirector", "fields": {"playableAsset": "Intro"}},
             {"type": "Kest::TimelineEvents", "fields": {)" + flags + R"(, "Cameras": {"ref": "/Intro/Cameras"},
                "OtherCharacters": [{"ref": "/Ranger"}],
                "OnTimelineStart": [{"target": "/Probe", "call": "Mark", "arg": "start"}],
                "OnTimelineEnd": [{"target": "/Probe", "call": "Mark", "arg": "end"}]}}],
           "children": [{"name": "Cameras", "active": false, "children": [
             {"name": "Wide", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 50}}]}]}]},
          {"name": "Trigger", "components": [{"type": "Kest::TimelineController", "fields": {"playableDirector": {"ref": "/Intro"}}}]}]})");
    }

    // The accessors look their object up on each call instead of caching it, so they stay right
    // after a reload. A reference kept from before the reload does not.
    Kest::TimelineManager& manager() const { return Get<Kest::TimelineManager>("/Cutscenes"); }
    engine::PlayableDirector& director() const { return Get<engine::PlayableDirector>("/Intro"); }
    // Goes through the trigger's controller, the way the level itself starts the cutscene, so
    // tests also cover the case where the controller refuses to play.
    void Play() const { Get<Kest::TimelineController>("/Trigger").Play(); }
    // A reference to the probe's live list, so it grows as further events fire.
    const std::vector<std::string>& seen() const { return Get<CutsceneProbe>("/Probe").seen; }
    FakeHud& hud() const { return Get<FakeHud>("/HUD"); }
    engine::Animator& animator(const std::string& path) const { return Get<engine::Animator>(path); }
    // Reads the object's own flag and ignores inactive parents. The path must lead to an existing
    // object, because the result is dereferenced without a check.
    bool ActiveSelf(const std::string& path) const { return Find(path)->activeSelf(); }
};
