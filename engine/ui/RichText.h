#pragma once
// A text label with a small markup subset, read into runs of equally styled text (drawing reads the
// runs; game code writes `text` like any label's):
//
//   <b>bold</b>   <color=#FFCC00>gold</color>  <color=#FF000080>  <color=red>  <size=32>  <size=150%>
//
// Tags nest; a tag left open lasts to the end. Anything that is not one of these tags (an unknown
// name, a bad value, a closing tag with nothing open) stays in the text as written. Colour names:
// black, blue, green, orange, purple, red, white, yellow.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T>
class TypeBuilder;

class RichText : public Text {
public:
    // One stretch of text with one style.
    struct Run {
        std::string text;
        bool bold = false;
        Vector3 color{1.0f};
        float alpha = 1.0f;
        float size = 24.0f;  // points
        bool operator==(const Run&) const = default;
    };

    Vector3 color{1.0f};   // the label's own colour, 0..1 per channel
    float alpha = 1.0f;
    bool richText = true;  // false: the markup is shown as written

    // The text as styled runs, read again whenever `text`, the size or the colour changed.
    const std::vector<Run>& runs() const;
    // The text without its tags.
    std::string plainText() const;

    static void describe(TypeBuilder<RichText>& type);

private:
    void Parse() const;

    mutable std::vector<Run> runs_;
    mutable std::string parsedText_;
    mutable Run parsedBase_;
    mutable bool parsed_ = false;
};

}  // namespace engine
