// Feeds arbitrary bytes to the WAV reader: it must refuse or decode, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::AudioClip clip;
    std::string error;
    if (engine::WavReader::Read(std::span<const unsigned char>(data, size), clip, error)) {
        // A decoded clip holds whole frames of one or two channels.
        if (clip.channels < 1 || clip.channels > 2 || clip.samples.size() % static_cast<std::size_t>(clip.channels))
            __builtin_trap();
    }
    return 0;
}
