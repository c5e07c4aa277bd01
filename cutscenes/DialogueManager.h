#pragma once
// The scene's one dialogue player. StartDialogue opens the HUD's dialogue box under the
// conversation's focus camera (HUD in focus mode, so the bird takes no input) and shows the first
// sentence; each DisplayNextSentence (the box's continue control) shows the next one, and the call
// after the last sentence ends the conversation: the camera blends back, the box closes, the
// speaker may return to its default action and the conversation's end event fires.
//
// A sentence is typed one character per frame by a frame-stepped routine on this object, so its
// speed follows the frame rate; a new sentence stops the one still typing. Each word that starts
// plays WordClip once on WordSound (a soft blip), when both are set. The manager points at
// the conversation record of the component that configured it and never owns it: a record whose
// owner is gone reads as no conversation.

#include <deque>
#include <string>

#include "cutscenes/Dialogues.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Engine;
class Text;
class TweenAnimation;
class VirtualCameraBase;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class HumanoidBehavior;

class DialogueManager : public engine::Component {
public:
    bool InitFromGameManager = true;  // initialise from the game manager's initialisation list, else at start
    engine::Ref<engine::Text> nameText;        // the speaker's name
    engine::Ref<engine::Text> dialogueText;    // the sentence being typed
    engine::Ref<engine::TweenAnimation> DialogueBox;  // the box; its tweens "IsOpen" and "IsClose"
    std::deque<int> AllDialogues;     // sentences not yet shown, as indices into the conversation
    bool isDialoging = false;
    engine::Ref<engine::VirtualCameraBase> Focus;  // the current conversation's camera
    engine::Ref<engine::Component> UI;             // the HUD (an IMissionScreens), found at initialisation
    float filedOfView = 22.0f;
    bool defaultState = true;
    engine::Ref<HumanoidBehavior> m_Character;     // the current speaker
    engine::CameraBlendDefinition BlendModeStart{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
    engine::CameraBlendDefinition BlendModeEnd{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
    engine::Ref<engine::AudioSource> WordSound;  // plays WordClip as each word starts; may be empty
    std::string WordClip;                        // sound asset name; empty plays nothing

    // The stored manager, or (none stored, or destroyed) the first one in the loaded scenes.
    static DialogueManager* Instance(engine::Engine& engine);

    // Empties the queue, finds the HUD and closes the box.
    void Init();
    // Starts `d`, configured by `owner` (which keeps it alive); replaces a conversation that runs.
    // Without a focus camera: one error line and nothing starts.
    void StartDialogue(const Dialogues& d, engine::Component& owner);
    // Shows the next sentence, or ends the conversation after the last; nothing while none runs.
    void DisplayNextSentence();
    void EndDialogue();
    void Dialoging(bool on);
    // The conversation now shown; null when none is, or its owner is gone.
    const Dialogues* currentDialogue() const;

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<DialogueManager>& type);

private:
    // Types `text` into dialogueText, one character (16-bit unit) per frame.
    engine::Routine TypeSentence(std::string text);
    void BlendModeChange(const engine::CameraBlendDefinition& blend);
    // The word blip, when the character at `at` of `text` starts a word.
    void WordBlip(const std::string& text, std::size_t at);

    const Dialogues* current_ = nullptr;      // valid while recordOwner_ is alive
    engine::Ref<engine::Component> recordOwner_;
    static engine::Ref<DialogueManager> s_Instance;
};

}  // namespace Kest
