#pragma once
// A screen rectangle in pixels: x grows to the right, y grows downward, min is the top-left corner.

#include "engine/math/MathTypes.h"

namespace engine {

struct Rect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    Vector2 size() const { return max - min; }
    bool Contains(Vector2 point) const
    {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
};

}  // namespace engine
