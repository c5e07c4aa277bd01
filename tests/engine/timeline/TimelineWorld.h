#pragma once
// An engine with animators, timelines and the camera rig, a private content folder for timeline
// assets and animator controllers, and a cutscene scene: a director under /Cutscene with two shot
// cameras, a character with an animator, a prop that an activation track shows, a signal receiver
// and a brain on /Main Camera.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "tests/support/TestWorld.h"

class TimelineWorld : public TestWorld {
public:
    TimelineWorld()
    {
        engine.AddSystem<engine::AnimationSystem>();
        engine.AddSystem<engine::TimelineSystem>();
        engine.AddSystem<engine::CameraSystem>();
        std::filesystem::create_directories(folder / "content" / "timelines");
        std::filesystem::create_directories(folder / "content" / "animators");
        std::ofstream(folder / "content" / "animators" / "Walker.controller.json") << R"({
          "defaultState": "Idle",
          "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Wave"}]})";
    }

    void WriteTimeline(const std::string& name, const std::string& json)
    {
        std::ofstream(folder / "content" / "timelines" / (name + ".timeline.json")) << json;
    }

    // Loads the cutscene scene with `asset` on the director; true when it loaded.
    bool LoadCutscene(const std::string& asset)
    {
        return Load("Cutscene", R"({"objects": [
          {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain",
            "fields": {"m_DefaultBlend": {"style": "EaseInOut", "time": 2}}}]},
          {"name": "Gameplay Camera", "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 10}}]},
          {"name": "Walker", "components": [{"type": "Animator", "fields": {"controller": "Walker"}}]},
          {"name": "Prop", "active": false},
          {"name": "Cutscene", "components": [{"type": "PlayableDirector", "fields": {"playableAsset": ")" +
                                             asset + R"("}}],
           "children": [
             {"name": "Wide", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 50}}]},
             {"name": "Close", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 50}}]},
             {"name": "Signals", "components": [
               {"type": "SignalReceiver", "fields": {"signal": "Call", "reaction": [{"target": "/Prop", "call": "SetActive", "arg": true}]}}]}]}]})");
    }

    engine::PlayableDirector& Director() const
    {
        return *Find("/Cutscene")->GetComponent<engine::PlayableDirector>();
    }
    bool Active(const std::string& path) const { return Find(path)->activeInHierarchy(); }
};
