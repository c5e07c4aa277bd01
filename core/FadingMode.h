#pragma once
// Direction of a full-screen fade; the value is also the overlay's target opacity.

#include <utility>

#include "engine/registry/FieldCodec.h"

namespace Kest {

enum class FadingMode { FadeOut = 0, FadeIn = 1 };

}  // namespace Kest

template <>
struct engine::EnumNames<Kest::FadingMode> {
    static constexpr std::pair<const char*, Kest::FadingMode> values[] = {
        {"FadeOut", Kest::FadingMode::FadeOut},
        {"FadeIn", Kest::FadingMode::FadeIn},
    };
};
