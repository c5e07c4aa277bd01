#pragma once
// Snaps its own object onto a marker, from a scene event.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class Align : public engine::Component {
public:
    void AlignTransform(engine::Transform& t);

    static void describe(engine::TypeBuilder<Align>& type);
};

}  // namespace Kest
