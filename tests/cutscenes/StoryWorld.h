/*
 * Gives dialogue and cutscene tests a ready-made scene and short ways to read its state. The
 * constructor prepares the engine and writes the animator controller file; LoadStory then loads a
 * scene whose animators name that controller, so tests construct, load, and only then use the
 * accessors. The accessors look objects up by path, which ties their strings to the object names
 * in the scene text. State reduces an animator to one state name, even in the middle of a fade.
 */
#pragma once
// A MissionWorld with the cutscenes folder's components, the tween system, a character controller
// file, and a small talking scene: the game manager and the bird, the camera rig, a recording HUD,
// the dialogue box with its two labels and its "IsOpen"/"IsClose" tweens, the dialogue manager,
// and a ranger who waves, points and idles.

#include <filesystem>
#include <fstream>
#include <string>

#include "cutscenes/ActionTrigger.h"
#include "cutscenes/CutscenesComponents.h"
#include "cutscenes/DialogueManager.h"
#include "cutscenes/DialogueTrigger.h"
#include "cutscenes/HumanoidBehavior.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "tests/missions/MissionWorld.h"

class StoryWorld : public MissionWorld {
public:
    StoryWorld()
    {
        // The system and the component types go in here, before any LoadStory call, because the
        // scene text refers to components by their registered type names.
        engine.AddSystem<engine::TweenSystem>();
        Kest::CutscenesComponents::Register(engine.registry);
        // The folder has to exist before the next statement, since an ofstream creates a file but
        // not its missing directories.
        std::filesystem::create_directories(folder / "content" / "animators");
        // The file's base name, Character, is what the scene's Animator fields give as their
        // controller. The stream is a temporary, so the file is flushed and closed at the end of
        // this statement, ready for the later load.
        std::ofstream(folder / "content" / "animators" / "Character.controller.json") << R"({
          "parameters": {"Action": "bool"},
          "defaultState": "None",
          "states": [{"name": "None", "clip": {"length": 1}}, {"name": "Idle", "clip": {"length": 1}},
                     {"name": "Wave", "clip": {"length": 1}}, {"name": "Point", "clip": {"length": 1}},
                     {"name": "Perch", "clip": {"length": 1}}]})";
    }

    // The talking scene; `extra` adds root objects (a JSON list's items, with a leading comma).
    bool LoadStory(const std::string& extra = "")
    {
        // The Ranger's Behavior and DefaultAction references point at each other's objects by
        // path, so renaming an object means changing its references too. The dialogue box starts
        // at alpha 0 and both tweens have autoPlay off, so it stays hidden until something plays
        // IsOpen.
        return Load("Story", R"({"objects": [
          {"name": "GameManager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird", "component": "Animator"}}}]},
          {"name": "Bird", "transform": {"position": [0, 0, 0]}, "components": [
             {"type": "Animator", "fields": {"controller": "Character"}},
             {"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": "Quill"}}],
           "children": [{"name": "Model", "children": [{"name": "Head", "transform": {"position": [0, 1, 0.5]}}]}]},
          {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
          {"name": "PlayCam", "transform": {"position": [0, 3, -6]}, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 10}}]},
          {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {"CameraBrain": {"ref": "/MainCamera"}}}]},
          {"name": "HUD", "components": [{"type": "FakeHud"}], "children": [
             {"name": "Dialogue", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
                {"type": "TweenAnimation", "fields": {"id": "IsOpen", "duration": 0.3, "endValueFloat": 1, "autoPlay": false}},
                {"type": "TweenAnimation", "fields": {"id": "IsClose", "duration": 0.3, "endValueFloat": 0, "autoPlay": false}}],
              "children": [{"name": "Name", "components": [{"type": "Text"}]}, {"name": "Line", "components": [{"type": "Text"}]}]}]},
          {"name": "Dialogues", "components": [{"type": "Kest::DialogueManager", "fields": {
             "nameText": {"ref": "/HUD/Dialogue/Name"}, "dialogueText": {"ref": "/HUD/Dialogue/Line"},
             "DialogueBox": {"ref": "/HUD/Dialogue", "component": "TweenAnimation"}}}]},
          {"name": "Ranger", "transform": {"position": [4, 0, 4]}, "components": [
             {"type": "Animator", "fields": {"controller": "Character"}},
             {"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": "Ranger", "DefaultAction": {"ref": "/Ranger/Idle"}}}],
           "children": [
             {"name": "Idle", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Idle", "Behavior": {"ref": "/Ranger"}}}]},
             {"name": "Wave", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Wave", "Behavior": {"ref": "/Ranger"}}}]},
             {"name": "Point", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Point", "Behavior": {"ref": "/Ranger"}}}]}]})" +
                        extra + "]}");
    }

    // The path must match the scene above, and LoadStory must have succeeded first.
    Kest::DialogueManager& dialogues() const { return Get<Kest::DialogueManager>("/Dialogues"); }
    FakeHud& hud() const { return Get<FakeHud>("/HUD"); }
    // Returns the label's own string by reference, so a reference kept across frames shows later
    // text; copy it to compare before and after.
    const std::string& line() const { return Get<engine::Text>("/HUD/Dialogue/Line").text; }
    const std::string& name() const { return Get<engine::Text>("/HUD/Dialogue/Name").text; }
    engine::CameraBrain& brain() const { return Get<engine::CameraBrain>("/MainCamera"); }
    engine::Animator& animator(const std::string& path) const { return Get<engine::Animator>(path); }
    // The state the animator plays, or the one it is fading into.
    std::string State(const std::string& path) const
    {
        // During a fade from Idle to Wave this gives Wave from the moment the fade is under way,
        // so a test need not wait for the fade to end.
        const engine::Animator& a = animator(path);
        return std::string(a.IsInTransition() ? a.GetNextStateInfo().name : a.GetCurrentStateInfo().name);
    }
};
