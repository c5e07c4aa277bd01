/*
 * Registers the sprite name, tint, opacity and fill amount as named fields, leaving out the
 * run-time `picture`.
 */
#include "engine/ui/Image.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Image::describe(TypeBuilder<Image>& type)
{
    type.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("colorAlpha", &Image::colorAlpha)
        .field("fillAmount", &Image::fillAmount);
}

}  // namespace engine
