#pragma once
// Reads 16-bit PCM WAV files (mono or stereo, 8 to 192 kHz) into AudioClips. The bytes are outside
// input: every chunk size is checked against the bytes present, a file may hold at most
// kMaxSeconds of sound, and any fault is reported as one short text with nothing half-decoded.

#include <cstddef>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavReader {
public:
    static constexpr int kMaxSeconds = 600;           // longest clip accepted
    static constexpr long kMaxFileBytes = 64L << 20;  // larger files are refused unread

    // Decodes `bytes` into `out`; false with `error` ("truncated data chunk", ...) on a bad file,
    // leaving `out` empty.
    static bool Read(std::span<const unsigned char> bytes, AudioClip& out, std::string& error);
    // Reads and decodes the file at `path`; `error` then says what is wrong, without the path.
    static bool ReadFile(const std::string& path, AudioClip& out, std::string& error);

private:
    struct Format {
        int channels = 0;
        int sampleRate = 0;
        int bits = 0;
        int blockAlign = 0;
    };
    static bool ReadFormat(std::span<const unsigned char> chunk, Format& format, std::string& error);
};

}  // namespace engine
