/*
 * Fills one animation-event row from its JSON object, passing the name to the string codec and the
 * call list to the scene-event codec.
 */
#include "missions/AnimationEvents.h"

#include "engine/registry/ObjectFields.h"

namespace engine {

// Reads in place: the event's calls are resolved later against the row's own storage.
bool FieldCodec<Kest::AnimationEvents>::Read(const nlohmann::json& value, Kest::AnimationEvents& out,
                                             LoadContext& context)
{
    // Fields are set as their keys are met, so a row that fails part way may already hold a new
    // name.
    return ReadObjectFields(
        value, context,
        "an animation event row is an object like {\"EventCallBack\": \"Name\", \"OnEventCallBack\": []}",
        [&](const std::string& key, const nlohmann::json& item) {
            if (key == "EventCallBack")
                return FieldCodec<std::string>::Read(item, out.EventCallBack, context) ? KeyRead::Read
                                                                                       : KeyRead::Failed;
            // The codec gets the row's own event, since calls read into a temporary would later be
            // resolved against storage that is gone.
            if (key == "OnEventCallBack")
                return FieldCodec<SceneEvent>::Read(item, out.OnEventCallBack, context) ? KeyRead::Read
                                                                                        : KeyRead::Failed;
            return KeyRead::Unknown;
        });
}

}  // namespace engine
