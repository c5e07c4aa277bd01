#pragma once
// How a footstep sound is spatialised. The numeric value is the audio source's spatial blend:
// 0 flat, 1 fully positional.

#include <utility>

#include "engine/registry/FieldCodec.h"

enum class SoundType { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

template <>
struct engine::EnumNames<SoundType> {
    static constexpr std::pair<const char*, SoundType> values[] = {
        {"TwoDimensionSound", SoundType::TwoDimensionSound},
        {"ThreeDimensionSound", SoundType::ThreeDimensionSound},
    };
};
