/*
 * Decodes one JSON sentence by handing each key to the codec of the matching field's type. Fields
 * whose keys are absent are not touched, so they keep what the caller's object already held.
 */
#include "cutscenes/Dialogue.h"

#include "cutscenes/ActionTrigger.h"
#include "engine/registry/ObjectFields.h"

namespace engine {

// Reads in place: the reference and the event's calls are resolved later against the row's storage.
bool FieldCodec<Kest::Dialogue>::Read(const nlohmann::json& value, Kest::Dialogue& out, LoadContext& context)
{
    return ReadObjectFields(
        value, context, "a sentence is an object like {\"sentences\": \"Hello.\"}",
        [&](const std::string& key, const nlohmann::json& item) {
            bool ok = false;
            if (key == "sentences")
                ok = FieldCodec<std::string>::Read(item, out.sentences, context);
            else if (key == "Actions")
                ok = FieldCodec<Ref<Kest::ActionTrigger>>::Read(item, out.Actions, context);
            else if (key == "TriggerEvents")
                ok = FieldCodec<SceneEvent>::Read(item, out.TriggerEvents, context);
            else
                return KeyRead::Unknown;
            // A known key with an undecodable value reports Failed, which keeps it distinct from a
            // misspelled key, reported as Unknown.
            return ok ? KeyRead::Read : KeyRead::Failed;
        });
}

}  // namespace engine
