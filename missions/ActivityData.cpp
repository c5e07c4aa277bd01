#include "missions/ActivityData.h"

#include "missions/Activity.h"

namespace engine {

// Reads in place: the activity reference is resolved later against the row's own storage.
bool FieldCodec<Kest::ActivityData>::Read(const nlohmann::json& value, Kest::ActivityData& out,
                                          LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an activity row is an object like {\"LevelIndex\": 0, \"m_Activity\": "
                            "{\"ref\": \"/Path\"}}, got " +
                            std::string(value.type_name()));
    const std::string outer = context.at.field;
    for (const auto& [key, item] : value.items()) {
        context.at.field = outer + "." + key;
        bool ok = true;
        if (key == "LevelIndex")
            ok = FieldCodec<int>::Read(item, out.LevelIndex, context);
        else if (key == "m_Activity")
            ok = FieldCodec<Ref<Kest::Activity>>::Read(item, out.m_Activity, context);
        else
            ok = context.Fail("unknown key \"" + key + "\"");
        if (!ok)
            return false;
    }
    context.at.field = outer;
    return true;
}

}  // namespace engine
