#pragma once
// A count shown on a label, raised by scene events.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class Counter : public engine::Component {
public:
    engine::Ref<engine::Text> checkpointCount;  // count display; may be empty
    int count = 0;                              // only rises

    // count + 1; the label shows it in decimal.
    void updatecount();

    static void describe(engine::TypeBuilder<Counter>& type);
};
