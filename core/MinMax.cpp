/*
 * Draws from and clamps to a float range, and loads it through the Vector2 codec, with x as min
 * and y as max.
 */
#include "core/MinMax.h"

#include "engine/math/Mathf.h"
#include "engine/random/Random.h"

float MinMax::RandomValue(engine::Random& random) const
{
    return random.Range(min, max);
}

float MinMax::Clamp(float value) const
{
    return engine::Mathf::Clamp(value, min, max);
}

namespace engine {

bool FieldCodec<MinMax>::Read(const nlohmann::json& value, MinMax& out, LoadContext& context)
{
    Vector2 pair{};
    // On failure out keeps its earlier value.
    if (!FieldCodec<Vector2>::Read(value, pair, context))
        return false;
    out = MinMax(pair.x, pair.y);
    return true;
}

}  // namespace engine
