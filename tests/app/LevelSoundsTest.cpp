// What a level sounds like, on the game's own Gameplay scene run in this process with the mixer on
// (no device: each frame's sources are taken up and mixed as the window's would be): the music bed
// and the ambience from the start, the music turned down under the briefing, a blip per typed word,
// the click of a HUD button pressed through the hit test, a chime per ring passed, and the panels'
// stings. The ring run also leaves level 4's best time in the preferences.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetHitTest.h"
#include "engine/ui/WidgetPointer.h"
#include "save/SaveKeys.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const engine::Vector2 kWindow{1280.0f, 720.0f};

class LevelSounds : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::AudioMixer mixer;
    std::vector<float> block = std::vector<float>(2 * 800);

    // Gameplay at `level`, every level open, up to the first sentence of its briefing.
    void Play(int level)
    {
        GameSetup::Prepare(engine);
        engine.contentRoot = QM_CONTENT;
        engine.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        engine.preferences().SetInt(SaveKeys::Activity, level);
        engine.preferences().SetInt(SaveKeys::UnlockLevel, 4);
        engine.preferences().SetInt(SaveKeys::TotalLevels, 5);
        mixer.OpenManual();
        engine.scenes.LoadSceneAsync("Gameplay");
        Frames(60);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine.Frame(kFrame);
            mixer.Update(engine);
            mixer.Render(block.data(), 800);
        }
    }
    engine::AudioSource& Source(const std::string& path)
    {
        engine::GameObject* object = engine.FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<engine::AudioSource>();
    }
    bool Active(const std::string& path)
    {
        const engine::GameObject* object = engine.FindByPath(path);
        return object && object->activeInHierarchy();
    }
    // A click at the middle of the button at `path`, through the hit test, then one frame.
    void Click(const std::string& path)
    {
        engine::GameObject* object = engine.FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Rect rect = engine::RectTransform::ScreenRect(*object, kWindow);
        const engine::Vector2 middle((rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f);
        ASSERT_EQ(engine::WidgetHitTest::At(engine, middle, kWindow).button, object->GetComponent<engine::Button>())
            << path << " is not what a click there lands on";
        engine::WidgetPointer pointer;
        ASSERT_TRUE(pointer.Down(engine, middle, kWindow));
        ASSERT_NE(pointer.Up(engine, middle, kWindow), nullptr) << path << " took no press";
        Frames(1);
    }
    // One-shots of `clip` played on the effects source since the last call.
    int Played(const std::string& clip)
    {
        engine::AudioSource& effects = Source("/Audio/Effects");
        const long now = effects.oneShotCount();
        const int count = static_cast<int>(now - seenEffects_);
        const bool same = count == 0 || effects.lastOneShot().clip == clip;
        seenEffects_ = now;
        EXPECT_TRUE(same) << "the last one-shot was " << effects.lastOneShot().clip << ", not " << clip;
        return count;
    }

    long seenEffects_ = 0;
};

TEST_F(LevelSounds, TheBriefingTypesWithBlipsOverTheMusicTurnedDownAndItComesBackAfter)
{
    Play(0);
    engine::AudioSource& music = Source("/Audio/Music");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.group, engine::AudioGroup::Music);
    EXPECT_TRUE(Source("/Audio/Ambience").isPlaying());
    EXPECT_EQ(Source("/Audio/Ambience").group, engine::AudioGroup::Effects);
    EXPECT_GT(mixer.activeVoices(), 1);
    Frames(60);
    EXPECT_NEAR(music.volume, 0.35f * 0.4f, 0.01f) << "under the briefing";
    EXPECT_GE(Source("/Audio/Voice").oneShotCount(), 5) << "the first sentence's words";
    for (int press = 0; press < 3; ++press) {
        Click("/HUD/Dialogue/Continue");
        EXPECT_EQ(Played("UIClick"), 1);
        Frames(30);
    }
    Frames(60);
    EXPECT_FLOAT_EQ(music.volume, 0.35f) << "after the briefing";
}

TEST_F(LevelSounds, EachRingChimesAndTheWinStingsAndKeepsTheTime)
{
    Play(4);
    for (int press = 0; press < 2; ++press) {
        Click("/HUD/Dialogue/Continue");
        Frames(30);
    }
    int frames = 0;
    while (Active("/HUD/Ready") && frames++ < 600)
        Frames(1);
    ASSERT_FALSE(Active("/HUD/Ready")) << "the clock started";
    Played("UIClick");
    for (int ring = 0; ring < 5; ++ring) {
        const std::string path = "/Level4/Rings/Ring" + std::to_string(ring);
        ASSERT_TRUE(Active(path));
        engine.FindByPath("/Player")->transform().setPosition(engine.FindByPath(path)->transform().position());
        Frames(10);
        EXPECT_FALSE(Active(path)) << "passed";
        EXPECT_EQ(Played(ring < 4 ? "StepChime" : "StingComplete"), ring < 4 ? 1 : 2) << path;
    }
    EXPECT_TRUE(Active("/HUD/MissionComplete"));
    EXPECT_GT(engine.preferences().GetInt(SaveKeys::BestTime4), 0);
}

TEST_F(LevelSounds, RunningOutOfTimeStingsAsTheFailedPanelOpens)
{
    Play(4);
    for (int press = 0; press < 2; ++press) {
        Click("/HUD/Dialogue/Continue");
        Frames(30);
    }
    Played("UIClick");
    int frames = 0;
    while (!Active("/HUD/MissionFailed") && frames++ < 60 * 40)
        Frames(1);
    ASSERT_TRUE(Active("/HUD/MissionFailed"));
    EXPECT_EQ(Played("StingFailed"), 1);
    EXPECT_EQ(engine.preferences().GetInt(SaveKeys::BestTime4), 0) << "a lost race keeps no time";
}

}  // namespace
