#pragma once
// Easing curves for tweens: each maps the progress of one loop (0..1) to the share of the way
// from the start value to the end value (0..1 at the ends; OutBack overshoots in between).

#include <utility>

#include "engine/registry/FieldCodec.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

class TweenEase {
public:
    // `t` is clamped to [0, 1] first.
    static float Evaluate(Ease ease, float t);
};

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<const char*, Ease> values[] = {
        {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},
    };
};

}  // namespace engine
