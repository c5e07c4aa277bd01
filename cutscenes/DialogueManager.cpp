#include "cutscenes/DialogueManager.h"

#include <cstddef>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/IMissionScreens.h"
#include "cutscenes/ActionTrigger.h"
#include "cutscenes/HumanoidBehavior.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

namespace Kest {

namespace {

constexpr int kFocusPriority = 20;

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t DialogueSequenceLength(unsigned char lead)
{
    // Tested from the highest lead byte down, since each range includes the ones above it: 0xE2
    // fails the first test and gives 3, 0xC3 gives 2.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

engine::Ref<DialogueManager> DialogueManager::s_Instance;

DialogueManager* DialogueManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void DialogueManager::Init()
{
    AllDialogues.clear();
    // The HUD interface is cross-cast to its component so that a Ref can hold it; Dialoging casts
    // it back.
    if (IMissionScreens* hud = IMissionScreens::Instance(engine()))
        UI = dynamic_cast<engine::Component*>(hud);
    if (engine::TweenAnimation* box = DialogueBox.get())
        box->DORestartById("IsClose");
}

void DialogueManager::StartDialogue(const Dialogues& d, engine::Component& owner)
{
    // Checked before anything is stored, so a refused start leaves a running conversation as it
    // was.
    if (!d.Focus) {
        engine().debug.LogError("There is No Focus For Dialogue");
        return;
    }
    BlendModeStart = d.BlendModeStart;
    BlendModeEnd = d.BlendModeEnd;
    m_Character = d.Human;
    current_ = &d;
    // The record is held by plain pointer, so its owner is tracked alongside to tell whether it
    // may still be read.
    recordOwner_ = &owner;
    Focus = d.Focus;
    filedOfView = d.FiledOfview;
    defaultState = d.AtEndDefaultState;
    // Needs Focus and filedOfView from above, and sets isDialoging, without which
    // DisplayNextSentence would return at once.
    Dialoging(true);
    if (engine::Text* name = nameText.get()) {
        const HumanoidBehavior* speaker = m_Character.get();
        name->text = speaker ? speaker->CharacterName : std::string();
    }
    AllDialogues.clear();
    // Only positions are queued. Three sentences give 0, 1, 2; an empty conversation gives none
    // and ends in the call below.
    for (std::size_t i = 0; i < d.dialogue.size(); ++i)
        AllDialogues.push_back(static_cast<int>(i));
    BlendModeChange(BlendModeStart);
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence()
{
    // A press on a closed box changes nothing; ending here would take the HUD out of a focus
    // mode that a cutscene or a camera shot holds.
    if (!isDialoging)
        return;
    const Dialogues* conversation = currentDialogue();
    // With two sentences, the start shows the first, one press shows the second and the next press
    // ends here. A lost record ends the conversation too.
    if (AllDialogues.empty() || !conversation) {
        if (HumanoidBehavior* speaker = m_Character.get(); speaker && defaultState)
            speaker->SetDefaultState();
        EndDialogue();
        return;
    }
    // A press during typing cuts that sentence short; otherwise two routines would append to the
    // same label.
    StopAllRoutines();
    const Dialogue& sentence = conversation->dialogue[static_cast<std::size_t>(AllDialogues.front())];
    AllDialogues.pop_front();
    StartRoutine(TypeSentence(sentence.sentences));
    if (ActionTrigger* action = sentence.Actions.get())
        action->SetAction();
    sentence.TriggerEvents.Invoke(*this);
}

void DialogueManager::EndDialogue()
{
    BlendModeChange(BlendModeEnd);
    Dialoging(false);
    // Fired after the box is closed, so a listener that starts another conversation does not have
    // it shut again by this call.
    if (const Dialogues* conversation = currentDialogue())
        conversation->DialogueEndEvent.Invoke(*this);
}

void DialogueManager::Dialoging(bool on)
{
    isDialoging = on;
    if (engine::VirtualCameraBase* camera = Focus.get()) {
        // Applied before activation, so the camera does not come up with an old field of view.
        camera->m_FieldOfView = filedOfView;
        camera->gameObject().SetActive(on);
        // Priority 20 applies while the dialogue is open and drops to 0 on closing.
        camera->m_Priority = on ? kFocusPriority : 0;
    }
    IMissionScreens* hud = dynamic_cast<IMissionScreens*>(UI.get());
    // Covers a HUD that did not exist when Init ran, or has been replaced since.
    if (!hud)
        hud = IMissionScreens::Instance(engine());
    if (hud)
        hud->Focus(on);
    if (engine::TweenAnimation* box = DialogueBox.get()) {
        // Finishes a tween still in progress, so a quick open and close does not start from a
        // half-way pose.
        box->DOComplete();
        box->DORestartById(on ? "IsOpen" : "IsClose");
    }
}

const Dialogues* DialogueManager::currentDialogue() const
{
    // Once the owner is gone, current_ may dangle, so callers get null and must handle it.
    return recordOwner_ ? current_ : nullptr;
}

void DialogueManager::Awake()
{
    // The first live manager keeps the role; a later one does not displace it.
    if (!s_Instance)
        s_Instance = this;
    if (!InitFromGameManager)
        return;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&DialogueManager::Init>(this));
}

void DialogueManager::Start()
{
    // The two flags' paths exclude each other: Init runs either here or from the manager's list
    // joined in Awake.
    if (!InitFromGameManager)
        Init();
}

engine::Routine DialogueManager::TypeSentence(std::string text)
{
    engine::Text* label = dialogueText.get();
    if (!label)
        co_return;
    label->text.clear();
    label->text.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = DialogueSequenceLength(static_cast<unsigned char>(text[at]));
        label = dialogueText.get();
        if (!label)
            co_return;
        label->text.append(text, at, length);
        WordBlip(text, at);
        at += length;
        // A character outside the basic plane is two 16-bit units: it takes two frames.
        if (length == 4)
            co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
}

void DialogueManager::WordBlip(const std::string& text, std::size_t at)
{
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    if (blank(text[at]) || (at > 0 && !blank(text[at - 1])) || WordClip.empty())
        return;
    if (engine::AudioSource* source = WordSound.get())
        source->PlayOneShot(WordClip);
}

void DialogueManager::BlendModeChange(const engine::CameraBlendDefinition& blend)
{
    if (CameraManager* cameras = CameraManager::Instance(engine()))
        cameras->BlendModeChange(blend);
}

void DialogueManager::describe(engine::TypeBuilder<DialogueManager>& type)
{
    type.field("InitFromGameManager", &DialogueManager::InitFromGameManager)
        .field("nameText", &DialogueManager::nameText)
        .field("dialogueText", &DialogueManager::dialogueText)
        .field("DialogueBox", &DialogueManager::DialogueBox)
        .field("BlendModeStart", &DialogueManager::BlendModeStart)
        .field("BlendModeEnd", &DialogueManager::BlendModeEnd)
        .field("WordSound", &DialogueManager::WordSound)
        .field("WordClip", &DialogueManager::WordClip);
    type.operation("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
        .operation("EndDialogue", &DialogueManager::EndDialogue)
        .operation("Dialoging", &DialogueManager::Dialoging);
}

}  // namespace Kest
