/*
 * Reads one conversation from scene JSON straight into the caller's record. For a key handed to
 * it, the lambda picks the matching member, and the helper lets that member type's own codec parse
 * the value and reports the outcome as a KeyRead.
 */
#include "cutscenes/Dialogues.h"

#include "cutscenes/HumanoidBehavior.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/registry/ObjectFields.h"

namespace engine {

namespace {

template <class F>
KeyRead ReadDialoguesKey(const nlohmann::json& item, F& field, LoadContext& context)
{
    // A value the codec rejects becomes Failed, which stays distinct from the Unknown given to a
    // key that matches no member.
    return FieldCodec<F>::Read(item, field, context) ? KeyRead::Read : KeyRead::Failed;
}

}  // namespace

// Reads in place: references and calls are resolved later against the record's own storage.
bool FieldCodec<Kest::Dialogues>::Read(const nlohmann::json& value, Kest::Dialogues& out, LoadContext& context)
{
    return ReadObjectFields(
        value, context, "a conversation is an object like {\"Human\": ..., \"dialogue\": [], \"Focus\": ...}",
        [&](const std::string& key, const nlohmann::json& item) {
            // Keys match by exact spelling and case, so "FiledOfview" is read while "FieldOfView"
            // ends as Unknown. A key absent from the object leaves its member untouched: a fresh
            // record without "FiledOfview" keeps 22 degrees.
            if (key == "Human")
                return ReadDialoguesKey(item, out.Human, context);
            if (key == "AtEndDefaultState")
                return ReadDialoguesKey(item, out.AtEndDefaultState, context);
            if (key == "dialogue")
                return ReadDialoguesKey(item, out.dialogue, context);
            if (key == "DialogueEndEvent")
                return ReadDialoguesKey(item, out.DialogueEndEvent, context);
            if (key == "Focus")
                return ReadDialoguesKey(item, out.Focus, context);
            if (key == "FiledOfview")
                return ReadDialoguesKey(item, out.FiledOfview, context);
            if (key == "BlendModeStart")
                return ReadDialoguesKey(item, out.BlendModeStart, context);
            if (key == "BlendModeEnd")
                return ReadDialoguesKey(item, out.BlendModeEnd, context);
            return KeyRead::Unknown;
        });
}

}  // namespace engine
