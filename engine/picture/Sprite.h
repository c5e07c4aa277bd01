#pragma once
// A displayable picture: a part of a decoded picture (the texture), where its pivot sits and how
// many of its pixels make one unit. Image widgets show one; the pixels are shared, never copied.

#include <memory>

#include "engine/math/MathTypes.h"
#include "engine/picture/RgbaPicture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const RgbaPicture> texture;
    Vector2 rectMin{0.0f, 0.0f};   // pixels, from the picture's bottom-left corner
    Vector2 rectSize{0.0f, 0.0f};  // pixels
    Vector2 pivot{0.5f, 0.5f};     // 0..1 of the rectangle
    float pixelsPerUnit = 100.0f;

    // The whole picture, pivot at its centre.
    static std::shared_ptr<const Sprite> Whole(std::shared_ptr<const RgbaPicture> picture, float pixelsPerUnit)
    {
        if (!picture || picture->empty())
            return nullptr;
        auto sprite = std::make_shared<Sprite>();
        sprite->rectSize = Vector2(static_cast<float>(picture->width()), static_cast<float>(picture->height()));
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->texture = std::move(picture);
        return sprite;
    }
};

}  // namespace engine
