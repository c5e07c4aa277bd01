/*
 * Turns the JSON object of a hand effector into an Effector and names the component's two effector
 * fields for the registry. Reading goes key by key, hands each value to the codec of its type and
 * stops at the first failure.
 */
#include "engine/ik/FullBodyBipedIK.h"

#include <string>

#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

bool FieldCodec<FullBodyBipedIK::Effector>::Read(const nlohmann::json& value, FullBodyBipedIK::Effector& out,
                                                 LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an effector is an object like {\"target\": {\"ref\": \"/Path\"}, \"positionWeight\": 1}");
    // A key that is absent leaves its member of out as it was, so the defaults survive. After a
    // failure, members read earlier stay written.
    for (const auto& [key, item] : value.items()) {
        bool ok = false;
        if (key == "target")
            ok = FieldCodec<Ref<Transform>>::Read(item, out.target, context);  // resolved once the load is built
        else if (key == "positionWeight")
            ok = FieldCodec<float>::Read(item, out.positionWeight, context);
        else if (key == "rotationWeight")
            ok = FieldCodec<float>::Read(item, out.rotationWeight, context);
        else
            return context.Fail("effector has unknown key \"" + key + "\"");
        if (!ok)
            return false;
    }
    return true;
}

void FullBodyBipedIK::describe(TypeBuilder<FullBodyBipedIK>& type)
{
    type.field("leftHandEffector", &FullBodyBipedIK::leftHandEffector)
        .field("rightHandEffector", &FullBodyBipedIK::rightHandEffector);
}

}  // namespace engine
