#pragma once
// A picture widget: a sprite name, a tint and a fill amount (0..1).

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Image : public Component {
public:
    std::string sprite;
    Vector3 color{1.0f, 1.0f, 1.0f};
    float colorAlpha = 1.0f;
    float fillAmount = 1.0f;
    static void describe(TypeBuilder<Image>& type);
};

}  // namespace engine
