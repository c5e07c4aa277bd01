#pragma once
// A picture widget: a sprite name, a tint and a fill amount (0..1). `picture` is a decoded picture
// set by code at run time (a downloaded promotion, say); while set, the window draws it tinted by
// the colour instead of a plain rectangle. It is no scene field.

#include <memory>
#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/picture/Sprite.h"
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
    std::shared_ptr<const Sprite> picture;
    Image() { MarkKind(kKindImage); }
    static void describe(TypeBuilder<Image>& type);
};

template <>
struct ComponentKindOf<Image> {
    static constexpr std::uint32_t bit = kKindImage;
};

}  // namespace engine
