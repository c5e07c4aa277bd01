/*
 * Texture names map to pictures through a linear search of one list, where SetTexture overwrites
 * an existing name, so each appears once.
 */
#include "engine/render/ScreenMaterial.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void ScreenMaterial::SetTexture(std::string_view name, std::string_view texture)
{
    for (auto& [key, value] : textures_) {
        if (key == name) {
            if (value != texture)
                value.assign(texture);
            return;
        }
    }
    textures_.emplace_back(std::string(name), std::string(texture));
}

const std::string& ScreenMaterial::GetTexture(std::string_view name) const
{
    // Static so the returned reference outlives the call; a found one points into textures_, and
    // adding a name may invalidate it.
    static const std::string kNone;
    for (const auto& [key, value] : textures_) {
        if (key == name)
            return value;
    }
    return kNone;
}

void ScreenMaterial::describe(TypeBuilder<ScreenMaterial>& type)
{
    type.field("shader", &ScreenMaterial::shader).field("pipelinePass", &ScreenMaterial::pipelinePass);
}

}  // namespace engine
