/*
 * Holds a label's string, size and placement as plain data: setting the text only stores it, and
 * nothing is notified. The specialisations below the class tie it to the registry's enum names and
 * to the kind bit that its constructor marks.
 */
#pragma once
// A text label (plain or rich text; drawing reads it).

#include <string>
#include <utility>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Text : public Component {
public:
    // Where the text sits in its widget rectangle.
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    float fontSize = 24.0f;  // reference pixels (see Canvas)
    Alignment alignment = Alignment::MiddleCenter;

    void SetText(const std::string& value) { text = value; }
    // Runs for derived labels such as RichText as well, so they carry the Text kind bit too.
    Text() { MarkKind(kKindText); }
    static void describe(TypeBuilder<Text>& type);
};

template <>
struct EnumNames<Text::Alignment> {
    using A = Text::Alignment;
    // The names are written by hand, so a new Alignment value needs its own pair here.
    static constexpr std::pair<const char*, A> values[] = {
        {"UpperLeft", A::UpperLeft},     {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft},   {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},     {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight},
    };
};

template <>
struct ComponentKindOf<Text> {
    static constexpr std::uint32_t bit = kKindText;
};

}  // namespace engine
