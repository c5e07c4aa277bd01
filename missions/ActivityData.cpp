/*
 * Fills one level-table row from its JSON object by handing each known key to the codec of the
 * matching field.
 */
#include "missions/ActivityData.h"

#include "engine/registry/ObjectFields.h"
#include "missions/Activity.h"

namespace engine {

// Reads in place: the activity reference is resolved later against the row's own storage.
bool FieldCodec<Kest::ActivityData>::Read(const nlohmann::json& value, Kest::ActivityData& out,
                                          LoadContext& context)
{
    // The lambda writes straight into `out`, so a failure on a later key leaves fields that were
    // already read changed.
    return ReadObjectFields(
        value, context,
        "an activity row is an object like {\"LevelIndex\": 0, \"m_Activity\": {\"ref\": \"/Path\"}}",
        [&](const std::string& key, const nlohmann::json& item) {
            if (key == "LevelIndex")
                return FieldCodec<int>::Read(item, out.LevelIndex, context) ? KeyRead::Read : KeyRead::Failed;
            if (key == "m_Activity")
                return FieldCodec<Ref<Kest::Activity>>::Read(item, out.m_Activity, context) ? KeyRead::Read
                                                                                             : KeyRead::Failed;
            // Unrecognised keys are reported rather than judged here; ReadObjectFields decides
            // what they mean for the row.
            return KeyRead::Unknown;
        });
}

}  // namespace engine
