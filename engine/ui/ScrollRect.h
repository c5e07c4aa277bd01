#pragma once
// A list of widgets: its items are the children of `content`. Code finds a list through this
// component (an item asks for the nearest one among its parents); the window lays the items out
// where their RectTransforms put them and does not scroll them.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
template <class T>
class TypeBuilder;

class ScrollRect : public Component {
public:
    Ref<GameObject> content;  // the container the items are children of

    static void describe(TypeBuilder<ScrollRect>& type);
};

}  // namespace engine
