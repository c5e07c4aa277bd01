/*
 * Walks the chunks of a RIFF file and converts the first data chunk to float samples. ReadFile
 * loads the whole file and passes it to Read, which hands the fmt chunk to ReadFormat. The format
 * has to come first because its block size and rate decide the frame count and the length limit.
 * Chunks after the data are not looked at, and the clip is filled only once the checks have
 * passed.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Builds the value lowest byte first, so the result depends on neither the host's byte order nor
// alignment. Widening before the shift keeps the top byte out of a sign bit.
std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The caller must ensure four readable bytes at p. The trailing space in "fmt " is part of the
// comparison.
bool Is(const unsigned char* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

constexpr int kPcm = 1;

}  // namespace

bool WavReader::Read(std::span<const unsigned char> bytes, AudioClip& out, std::string& error)
{
    out = AudioClip{};
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    // The position never passes the end here, so this unsigned subtraction cannot wrap; the break
    // at the bottom of the loop preserves that.
    while (bytes.size() - at >= 8) {
        const unsigned char* header = bytes.data() + at;
        const std::size_t size = U32(header + 4);
        at += 8;
        // Compares with the bytes left instead of adding size to the position, which could
        // overflow.
        if (size > bytes.size() - at) {
            std::string id(reinterpret_cast<const char*>(header), 4);
            id.erase(id.find_last_not_of(' ') + 1);
            error = "truncated " + id + " chunk";
            return false;
        }
        const std::span<const unsigned char> chunk = bytes.subspan(at, size);
        if (Is(header, "fmt ")) {
            if (!ReadFormat(chunk, format, error))
                return false;
            haveFormat = true;
        } else if (Is(header, "data")) {
            if (!haveFormat) {
                error = "data chunk before the fmt chunk";
                return false;
            }
            // ReadFormat has limited blockAlign to 2 or 4, so this cannot divide by zero. A
            // partial last frame is dropped: 10 bytes of stereo give 2 frames.
            const std::size_t frames = size / static_cast<std::size_t>(format.blockAlign);
            if (frames > static_cast<std::size_t>(kMaxSeconds) * static_cast<std::size_t>(format.sampleRate)) {
                error = "longer than " + std::to_string(kMaxSeconds) + " s";
                return false;
            }
            out.channels = format.channels;
            out.sampleRate = format.sampleRate;
            out.samples.resize(frames * static_cast<std::size_t>(format.channels));
            // The cast to int16 restores the sign: bytes 00 80 read as 0x8000, become -32768 and
            // end up as -1.0. The largest positive sample stays just below 1.0. Channels remain
            // interleaved as in the file.
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(chunk.data() + 2 * i))) / 32768.0f;
            return true;
        }
        // A chunk of 5 bytes advances by 6. If the last chunk lacks its padding byte, the position
        // lands one past the end and the loop must stop.
        at += size + (size & 1);  // chunks are padded to an even length
        if (at > bytes.size())
            break;
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

bool WavReader::ReadFormat(std::span<const unsigned char> chunk, Format& format, std::string& error)
{
    if (chunk.size() < 16) {
        error = "fmt chunk too short";
        return false;
    }
    const int tag = U16(chunk.data());
    format.channels = U16(chunk.data() + 2);
    // Capping at 2^30 keeps a huge rate from turning negative as an int; the range check below
    // still rejects it.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(chunk.data() + 4), 1u << 30));
    format.blockAlign = U16(chunk.data() + 12);
    format.bits = U16(chunk.data() + 14);
    if (tag != kPcm || format.bits != 16) {
        error = "unsupported encoding (format " + std::to_string(tag) + ", " + std::to_string(format.bits) +
                " bits; 16-bit PCM only)";
        return false;
    }
    if (format.channels < 1 || format.channels > 2) {
        error = "unsupported channel count " + std::to_string(format.channels);
        return false;
    }
    if (format.sampleRate < 8000 || format.sampleRate > 192000) {
        error = "unsupported sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    if (format.blockAlign != 2 * format.channels) {
        error = "block size " + std::to_string(format.blockAlign) + " does not match the channels";
        return false;
    }
    return true;
}

bool WavReader::ReadFile(const std::string& path, AudioClip& out, std::string& error)
{
    out = AudioClip{};
    // Opening at the end makes tellg return the file size, so the limit is applied before memory
    // is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot be read";
        return false;
    }
    return Read(bytes, out, error);
}

}  // namespace engine
