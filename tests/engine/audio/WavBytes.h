#pragma once
// Builds WAV files in memory for the audio tests: a RIFF header, a fmt chunk and a data chunk,
// each field settable so a test can break exactly one thing.

#include <cstdint>
#include <string>
#include <vector>

struct WavBytes {
    int format = 1;  // 1 = PCM
    int channels = 1;
    int sampleRate = 48000;
    int bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    std::vector<std::int16_t> samples;
    std::string extraChunkBeforeData;  // id + body of a chunk placed between fmt and data (e.g. "LIST...")

    std::vector<unsigned char> Build() const
    {
        std::vector<unsigned char> out;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto u16 = [&](int v) {
            out.push_back(static_cast<unsigned char>(v & 0xff));
            out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
        };
        auto text = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
        text("RIFF");
        u32(0);  // patched below
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(static_cast<std::uint32_t>(sampleRate));
        const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
        u32(static_cast<std::uint32_t>(sampleRate * align));
        u16(align);
        u16(bits);
        if (!extraChunkBeforeData.empty()) {
            text(extraChunkBeforeData.substr(0, 4));
            const std::string body = extraChunkBeforeData.substr(4);
            u32(static_cast<std::uint32_t>(body.size()));
            text(body);
            if (body.size() % 2)
                out.push_back(0);
        }
        text("data");
        u32(static_cast<std::uint32_t>(samples.size() * 2));
        for (std::int16_t s : samples)
            u16(static_cast<std::uint16_t>(s));
        const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i)
            out[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(riff >> (8 * i));
        return out;
    }
};
