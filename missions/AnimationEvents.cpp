#include "missions/AnimationEvents.h"

namespace engine {

// Reads in place: the event's calls are resolved later against the row's own storage.
bool FieldCodec<Kest::AnimationEvents>::Read(const nlohmann::json& value, Kest::AnimationEvents& out,
                                             LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an animation event row is an object like {\"EventCallBack\": \"Name\", "
                            "\"OnEventCallBack\": []}, got " +
                            std::string(value.type_name()));
    const std::string outer = context.at.field;
    for (const auto& [key, item] : value.items()) {
        context.at.field = outer + "." + key;
        bool ok = true;
        if (key == "EventCallBack")
            ok = FieldCodec<std::string>::Read(item, out.EventCallBack, context);
        else if (key == "OnEventCallBack")
            ok = FieldCodec<SceneEvent>::Read(item, out.OnEventCallBack, context);
        else
            ok = context.Fail("unknown key \"" + key + "\"");
        if (!ok)
            return false;
    }
    context.at.field = outer;
    return true;
}

}  // namespace engine
