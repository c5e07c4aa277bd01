#pragma once
// Marks an object as a place the guidance path may lead to. Only active targets count, so the
// mission that is live decides where the path goes.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class PathTarget : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PathTarget>& type);
};
