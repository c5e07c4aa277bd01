#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AudioMixer;
using engine::AudioSource;

// A listener at the origin looking along +z and one sound source 4 m to its right. The sounds are
// constant levels, so a mixed block's level says exactly which gains were used.
class AudioMixerTest : public ::testing::Test {
protected:
    TestWorld world;
    AudioMixer mixer;
    AudioSource* source = nullptr;
    std::vector<float> block;

    void SetUp() override
    {
        std::filesystem::create_directories(world.folder / "content" / "sounds");
        WriteSound("Hum", 48000, 16384);   // 1 s at 0.5
        WriteSound("Tick", 4800, 16384);   // 0.1 s at 0.5
        // The explicit length of 21 keeps the zero bytes, where a plain C string would end at the
        // first one. The fmt chunk declares 16 bytes and only one follows.
        std::ofstream(world.folder / "content" / "sounds" / "Broken.wav") << std::string("RIFF....WAVEfmt \x10\0\0\0\x01", 21);
        ASSERT_TRUE(world.Load("Sound", R"({"objects": [
          {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
          {"name": "Speaker", "transform": {"position": [4, 0, 0]},
           "components": [{"type": "AudioSource", "fields": {"clip": "Hum", "loop": true, "spatialBlend": 1}}]}
        ]})")) << world.lastError;
        source = world.Find("/Speaker")->GetComponent<AudioSource>();
        mixer.OpenManual();
    }

    // WavBytes defaults to mono at 48000 Hz, so 4800 frames last 0.1 s.
    void WriteSound(const std::string& name, int frames, std::int16_t level)
    {
        WavBytes wav;
        wav.samples.assign(static_cast<std::size_t>(frames), level);
        const auto bytes = wav.Build();
        std::ofstream(world.folder / "content" / "sounds" / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Update, then mix `frames` frames; returns the level of the last frame on each side.
    std::pair<float, float> Mix(int frames = 480)
    {
        mixer.Update(world.engine);
        // With no frames there is no last frame to read, and block.size() - 2 would wrap around;
        // Mix(0) serves to refresh the sources only.
        if (frames == 0)
            return {0.0f, 0.0f};
        block.assign(2 * static_cast<std::size_t>(frames), 0.0f);
        mixer.Render(block.data(), frames);
        // Gain changes ramp across a block, so the last frame is the one that has reached the new
        // level.
        return {block[block.size() - 2], block[block.size() - 1]};
    }
    int Errors() const
    {
        int count = 0;
        for (const auto& line : world.log->lines)
            count += line.level == engine::LogLevel::Error ? 1 : 0;
        return count;
    }
};

TEST_F(AudioMixerTest, APlayingLoopIsHeardFromItsSideAndItsTimeAdvances)
{
    const auto [left, right] = Mix(4800);
    EXPECT_NEAR(0.0f, left, 1e-6f);
    EXPECT_NEAR(0.5f * 0.25f, right, 1e-4f);  // 4 m away with a 1 m near distance
    Mix(4800);
    // The second update reports the 4800 frames of the first block: 4800 / 48000 = 0.1 s.
    EXPECT_NEAR(0.1f, source->time, 1e-4f);
    EXPECT_EQ(1, mixer.activeVoices());
}

TEST_F(AudioMixerTest, TheListenerIsTheRenderingCamera)
{
    // From x = 8 the speaker at x = 4 is 4 m to the left, so the sides swap.
    world.Find("/Main Camera")->transform().setPosition(engine::Vector3(8, 0, 0));
    Mix();
    const auto [left, right] = Mix();
    EXPECT_NEAR(0.5f * 0.25f, left, 1e-4f);
    EXPECT_NEAR(0.0f, right, 1e-6f);
}

TEST_F(AudioMixerTest, MasterVolumeScalesAndPauseHoldsEverySoundInPlace)
{
    source->spatialBlend = 0.0f;
    EXPECT_NEAR(0.5f, Mix().first, 1e-4f);
    world.engine.audio.volume = 0.5f;
    EXPECT_NEAR(0.25f, Mix().first, 1e-4f);
    world.engine.audio.pause = true;
    // The comma operator runs Mix first, so the time is read after the update that sees the pause.
    const float heldAt = (Mix(), source->time);
    EXPECT_FLOAT_EQ(0.0f, Mix().first);
    EXPECT_FLOAT_EQ(heldAt, (Mix(), source->time));
    world.engine.audio.pause = false;
    EXPECT_NEAR(0.25f, Mix().first, 1e-4f);
}

// The options' music and effects volumes: each scales only the sources of its group, the one-shots
// of a source included, on top of the master volume.
TEST_F(AudioMixerTest, EachGroupVolumeScalesOnlyItsOwnSources)
{
    source->spatialBlend = 0.0f;
    source->group = engine::AudioGroup::Music;
    world.engine.audio.musicVolume = 0.5f;
    world.engine.audio.effectsVolume = 0.0f;
    EXPECT_NEAR(0.25f, Mix().first, 1e-4f);
    source->PlayOneShot("Tick");
    EXPECT_NEAR(0.5f, Mix().first, 1e-4f) << "the one-shot follows its source's group";
    Mix(4800);
    source->group = engine::AudioGroup::Effects;
    EXPECT_NEAR(0.0f, Mix().first, 1e-4f);
    world.engine.audio.effectsVolume = 1.0f;
    world.engine.audio.volume = 0.5f;
    EXPECT_NEAR(0.25f, Mix().first, 1e-4f);
}

TEST_F(AudioMixerTest, AMutedSourceIsSilentButKeepsPlaying)
{
    source->mute = true;
    EXPECT_FLOAT_EQ(0.0f, Mix(4800).second);
    Mix();
    EXPECT_NEAR(0.1f, source->time, 1e-4f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioMixerTest, AClipThatDoesNotLoopStopsItsSourceAtTheEnd)
{
    source->loop = false;
    source->clip = "Tick";
    source->Play();
    Mix(4000);
    EXPECT_TRUE(source->isPlaying());
    // Tick has 4800 frames, 4000 of them already played, so it ends 800 frames into this block;
    // the update in the next Mix stops the source.
    Mix(1000);
    Mix();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(0, mixer.activeVoices());
}

TEST_F(AudioMixerTest, PlayAgainStartsTheClipOverAsFootstepsDo)
{
    source->loop = false;
    source->clip = "Tick";
    source->Play();
    Mix(4000);
    Mix(0);
    EXPECT_NEAR(4000.0f / 48000.0f, source->time, 1e-4f);
    // Without a restart the next 4000 frames would run past Tick's 4800, and the source would have
    // stopped.
    source->Play();
    Mix(4000);
    Mix(0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(4000.0f / 48000.0f, source->time, 1e-4f);
}

TEST_F(AudioMixerTest, OneShotsPlayOverTheClipOnceEach)
{
    source->spatialBlend = 0.0f;
    source->volume = 0.4f;
    source->PlayOneShot("Tick", 0.5f);
    source->PlayOneShot("Tick");
    // Hum gives 0.5 * 0.4 = 0.2, the first shot 0.5 * 0.4 * 0.5 = 0.1 and the second 0.2, as
    // one-shots are scaled by the source's volume too.
    EXPECT_NEAR(0.2f + 0.1f + 0.2f, Mix().first, 1e-4f);
    EXPECT_EQ(3, mixer.activeVoices());
    Mix(4800);
    Mix();
    EXPECT_EQ(1, mixer.activeVoices());
    EXPECT_NEAR(0.2f, Mix().first, 1e-4f);
}

TEST_F(AudioMixerTest, ASourceOnAnInactiveObjectGoesQuiet)
{
    Mix();
    world.Find("/Speaker")->SetActive(false);
    Mix();
    EXPECT_EQ(0, mixer.activeVoices());
    EXPECT_FLOAT_EQ(0.0f, Mix().second);
}

// A level change: the scene with the playing source goes, another comes with a source of its own.
// The mixer must forget the freed source (it used to keep this frame's source list into the next
// Update and read the freed one there) and play the new scene's.
TEST_F(AudioMixerTest, ALevelChangeFreesTheOldScenesSourcesAndPlaysTheNewOnes)
{
    Mix();
    Mix();
    ASSERT_EQ(1, mixer.activeVoices());
    ASSERT_TRUE(world.Load("Next", R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Birdsong", "components": [{"type": "AudioSource", "fields": {"clip": "Tick", "loop": true}}]}
    ]})")) << world.lastError;
    for (int i = 0; i < 3; ++i)
        Mix();
    EXPECT_EQ(1, mixer.activeVoices());
    EXPECT_NEAR(0.5f, Mix().first, 1e-4f);  // the new scene's 2D tick, not the old 3D hum
}

TEST_F(AudioMixerTest, MissingAndBrokenFilesAreNamedOnceAndPlaySilence)
{
    const std::string folder = (world.folder / "content" / "sounds").string();
    Mix();  // the first update decodes the folder: the broken file is reported at once
    EXPECT_TRUE(world.log->Contains(folder + "/Broken.wav: truncated fmt chunk; it plays silence"));
    source->clip = "Nowhere";
    source->Play();
    EXPECT_FLOAT_EQ(0.0f, Mix().second);
    EXPECT_TRUE(world.log->Contains(folder + "/Nowhere.wav: no such sound; it plays silence"));
    source->clip = "Broken";
    source->loop = false;
    source->Play();
    Mix();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot("Nowhere");
    source->Play();
    Mix();
    // Broken and Nowhere are logged once each, so asking for both again leaves the count at two.
    EXPECT_EQ(2, Errors());
}

// SDL picks its audio driver when audio is initialised, so the variable has to be set before Open.
// The dummy driver lets this run on machines with no sound hardware.
TEST(AudioMixerDeviceTest, OpensTheDummyDeviceAndClosesIt)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld world;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Open(world.engine.debug));
    EXPECT_TRUE(mixer.deviceOpen());
    mixer.Update(world.engine);
    mixer.Close();
    EXPECT_FALSE(mixer.deviceOpen());
}

}  // namespace
