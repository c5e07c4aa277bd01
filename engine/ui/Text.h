#pragma once
// A text label (plain or rich text; drawing reads it).

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Text : public Component {
public:
    std::string text;
    float fontSize = 24.0f;

    void SetText(const std::string& value) { text = value; }
    static void describe(TypeBuilder<Text>& type);
};

}  // namespace engine
