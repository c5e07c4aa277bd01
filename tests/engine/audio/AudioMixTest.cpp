/*
 * Checks the mixer's arithmetic on clips built in memory. A clip is wrapped in a voice, the voice
 * is mixed into a zeroed interleaved stereo buffer, and single frames are read back: frame f has
 * its left sample at 2 * f and its right one at 2 * f + 1. Mixing also writes progress back into
 * the voice, so position and active are checked as well. The gain tests need no buffer and compare
 * computed left and right levels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMix.h"

namespace {

using engine::AudioClip;
using engine::AudioMix;
using engine::Listener;
using engine::MixVoice;
using engine::Vector3;

AudioClip Constant(float value, long frames, int channels = 1)
{
    AudioClip clip;
    clip.channels = channels;
    clip.samples.assign(static_cast<std::size_t>(frames * channels), value);
    return clip;
}

// The voice keeps a pointer to the clip, so the clip must outlive it; pass a named clip, not a
// temporary.
MixVoice VoiceOf(const AudioClip& clip, float left, float right, bool loop = false)
{
    MixVoice voice;
    voice.clip = &clip;
    voice.left = left;
    voice.right = right;
    voice.loop = loop;
    voice.active = true;
    return voice;
}

TEST(AudioMixTest, VoicesAddWithTheirGainsOnEachSide)
{
    const AudioClip half = Constant(0.5f, 1000);
    const AudioClip quarter = Constant(0.25f, 1000);
    MixVoice voices[] = {VoiceOf(half, 1.0f, 0.0f), VoiceOf(quarter, 0.5f, 1.0f)};
    std::vector<float> out(2 * 256, 0.0f);
    AudioMix::Mix(voices, 2, out.data(), 256);
    // Left is 0.5 * 1.0 + 0.25 * 0.5 = 0.625; on the right the first voice has gain 0, leaving
    // 0.25 * 1.0.
    EXPECT_FLOAT_EQ(0.5f + 0.125f, out[2 * 100]);
    EXPECT_FLOAT_EQ(0.25f, out[2 * 100 + 1]);
    EXPECT_DOUBLE_EQ(256.0, voices[0].position);
}

TEST(AudioMixTest, AOneTimeClipEndsAndGoesQuietWhileALoopWrapsAround)
{
    const AudioClip clip = Constant(0.5f, 100);
    MixVoice once = VoiceOf(clip, 1.0f, 1.0f);
    MixVoice looped = VoiceOf(clip, 1.0f, 1.0f, true);
    std::vector<float> a(2 * 256, 0.0f), b(2 * 256, 0.0f);
    AudioMix::Mix(&once, 1, a.data(), 256);
    AudioMix::Mix(&looped, 1, b.data(), 256);
    EXPECT_FALSE(once.active);
    EXPECT_FLOAT_EQ(0.5f, a[2 * 99]);
    EXPECT_FLOAT_EQ(0.0f, a[2 * 100]);
    EXPECT_TRUE(looped.active);
    EXPECT_FLOAT_EQ(0.5f, b[2 * 250]);
    // 256 frames read from a 100-frame loop wrap twice, leaving 256 - 200 = 56.
    EXPECT_NEAR(56.0, looped.position, 1e-9);
}

TEST(AudioMixTest, PitchChangesHowFastTheClipIsRead)
{
    const AudioClip clip = Constant(0.5f, 100);
    MixVoice fast = VoiceOf(clip, 1.0f, 1.0f);
    fast.step = 2.0f;
    std::vector<float> out(2 * 256, 0.0f);
    AudioMix::Mix(&fast, 1, out.data(), 256);
    // At step 2 output frame 49 reads clip frame 98, and frame 50 would need clip frame 100, which
    // is past the end.
    EXPECT_FLOAT_EQ(0.5f, out[2 * 49]);
    EXPECT_FLOAT_EQ(0.0f, out[2 * 50]);
}

TEST(AudioMixTest, ChangedGainsRampOverTheNextBlockInsteadOfClicking)
{
    const AudioClip clip = Constant(1.0f, 10000);
    MixVoice voice = VoiceOf(clip, 1.0f, 1.0f, true);
    std::vector<float> out(2 * 100, 0.0f);
    AudioMix::Mix(&voice, 1, out.data(), 100);
    voice.left = 0.0f;
    std::fill(out.begin(), out.end(), 0.0f);
    AudioMix::Mix(&voice, 1, out.data(), 100);
    // The left gain falls by 1/100 per frame and reaches its target on the last one: 0.99 at frame
    // 0, 0.5 at frame 49, 0 at frame 99. The right gain did not change, so it stays at 1.
    EXPECT_NEAR(0.99f, out[0], 1e-5);
    EXPECT_NEAR(0.5f, out[2 * 49], 1e-5);
    EXPECT_NEAR(0.0f, out[2 * 99], 1e-5);
    EXPECT_FLOAT_EQ(1.0f, out[2 * 50 + 1]);
}

TEST(AudioMixTest, StereoClipsKeepTheirSidesAndFinishClampsTheSum)
{
    AudioClip clip;
    clip.channels = 2;
    clip.samples = {0.8f, -0.8f, 0.8f, -0.8f, 0.8f, -0.8f};
    MixVoice voices[] = {VoiceOf(clip, 1.0f, 1.0f), VoiceOf(clip, 1.0f, 1.0f)};
    std::vector<float> out(2 * 2, 0.0f);
    AudioMix::Mix(voices, 2, out.data(), 2);
    // The sum 0.8 + 0.8 is still above 1 after mixing; limiting it is left to Finish.
    EXPECT_FLOAT_EQ(1.6f, out[0]);
    AudioMix::Finish(out.data(), 2, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, out[0]);
    EXPECT_FLOAT_EQ(-1.0f, out[1]);
    out = {0.4f, -0.4f, 0.4f, -0.4f};
    AudioMix::Finish(out.data(), 2, 0.5f);
    EXPECT_FLOAT_EQ(0.2f, out[0]);
}

struct Placement {
    const char* name;
    Vector3 position;
    float spatialBlend;
    float left;
    float right;
};

class AudioMixGainsTest : public ::testing::TestWithParam<Placement> {};

// The listener stands at the origin with its right along +x; minDistance 1, maxDistance 100.
TEST_P(AudioMixGainsTest, FadeAndPanFollowThePlaceOfTheSource)
{
    const Placement& p = GetParam();
    Listener listener;
    // -1 is below every expected gain, so a side that Gains left unwritten would fail.
    float left = -1.0f, right = -1.0f;
    AudioMix::Gains(0.8f, p.spatialBlend, p.position, 1.0f, 100.0f, listener, left, right);
    EXPECT_NEAR(p.left, left, 1e-4f);
    EXPECT_NEAR(p.right, right, 1e-4f);
}

// Past the near distance of 1 the level falls as 1 / distance: 0.8 / 2 = 0.4 at distance 2, 0.8 /
// 4 = 0.2 at distance 4. A blend of 0.5 lies midway between the flat 0.8 on both sides and the
// placed 0.0 and 0.2, giving 0.4 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Places, AudioMixGainsTest,
    ::testing::Values(Placement{"FlatIgnoresPlace", {50, 0, 0}, 0.0f, 0.8f, 0.8f},
                      Placement{"AheadWithinReach", {0, 0, 1}, 1.0f, 0.8f, 0.8f},
                      Placement{"AheadTwiceAsFar", {0, 0, 2}, 1.0f, 0.4f, 0.4f},
                      Placement{"HardRight", {4, 0, 0}, 1.0f, 0.0f, 0.2f},
                      Placement{"HardLeft", {-4, 0, 0}, 1.0f, 0.2f, 0.0f},
                      Placement{"BeyondMaxDistance", {0, 0, 150}, 1.0f, 0.0f, 0.0f},
                      Placement{"HalfBlendHardRight", {4, 0, 0}, 0.5f, 0.4f, 0.5f},
                      Placement{"OnTheListener", {0, 0, 0}, 1.0f, 0.8f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixTest, APartlyRightSourceIsLouderOnTheRight)
{
    Listener listener;
    listener.right = Vector3(0, 0, -1);  // the listener faces +x
    float left = 0.0f, right = 0.0f;
    AudioMix::Gains(1.0f, 1.0f, Vector3(3, 0, -1), 1.0f, 100.0f, listener, left, right);
    EXPECT_GT(right, left);
    EXPECT_GT(left, 0.0f);
}

}  // namespace
