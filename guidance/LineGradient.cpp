/*
 * Copies a gradient's two ends onto a line renderer and reads a gradient from scene JSON, refusing
 * anything but an object with the four known keys.
 */
#include "guidance/LineGradient.h"

#include "engine/render/LineRenderer.h"

void LineGradient::ApplyTo(engine::LineRenderer& line) const
{
    line.startColor = startColor;
    line.startAlpha = startAlpha;
    line.endColor = endColor;
    line.endAlpha = endAlpha;
}

namespace engine {

bool FieldCodec<LineGradient>::Read(const nlohmann::json& value, LineGradient& out, LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("expected a gradient object, got " + std::string(value.type_name()));
    // Filled apart from `out`, so a failure at any key leaves `out` as it was. Keys left out take
    // the struct's defaults, not what `out` held before.
    LineGradient read;
    for (const auto& [key, entry] : value.items()) {
        bool ok = false;
        if (key == "startColor")
            ok = FieldCodec<Vector3>::Read(entry, read.startColor, context);
        else if (key == "startAlpha")
            ok = FieldCodec<float>::Read(entry, read.startAlpha, context);
        else if (key == "endColor")
            ok = FieldCodec<Vector3>::Read(entry, read.endColor, context);
        else if (key == "endAlpha")
            ok = FieldCodec<float>::Read(entry, read.endAlpha, context);
        else
            return context.Fail("unknown gradient key \"" + key + "\"");
        if (!ok)
            return false;
    }
    out = read;
    return true;
}

}  // namespace engine
