#pragma once
// One row of the activity manager's level table. Scene files write it as
// {"LevelIndex": 2, "m_Activity": {"ref": "/Activities/Egg"}}.

#include "engine/core/Ref.h"
#include "engine/registry/FieldCodec.h"

namespace Kest {

class Activity;

struct ActivityData {
    int LevelIndex = 0;                 // level number this row answers to (the "Activity" key)
    engine::Ref<Activity> m_Activity;   // the activity object of that level
};

}  // namespace Kest

namespace engine {
template <>
struct FieldCodec<Kest::ActivityData> {
    static bool Read(const nlohmann::json& value, Kest::ActivityData& out, LoadContext& context);
};
}  // namespace engine
