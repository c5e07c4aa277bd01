// A dialog in the window: clicks meant for the game are dropped while it is open, and the answer the
// painter saw is applied before the next frame and recorded as an "answer" line that a headless
// replay applies the same way.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/InputMapper.h"
#include "app/InputScript.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/GameObject.h"
#include "tests/app/SdlEvents.h"
#include "tests/support/TestWorld.h"

namespace {

// The order of the members matters: the dialogs and the mapper are both initialised from
// world.engine, so world has to be declared first.
struct DialogAnswer : ::testing::Test {
    TestWorld world;
    engine::ModalDialogs& dialogs = world.engine.AddSystem<engine::ModalDialogs>();
    InputMapper mapper{world.engine};

    void SetUp() override
    {
        // Play covers 200 by 100 pixels from the corner, so a click at (100, 50) lands in its
        // middle. Pressing it deactivates Flag, which makes Flag's active state the evidence of a
        // press.
        ASSERT_TRUE(world.Load("Menu", R"({"objects": [{"name": "Flag"},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"name": "Play", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [200, 100]}},
            {"type": "Button", "fields": {"onClick": [{"target": "/Flag", "call": "SetActive", "arg": false}]}}]}]}]})"))
            << world.lastError;
    }
    // BeforeFrame comes first so that what the mapper was handed since the last frame is in place
    // when the engine runs this one.
    void Frame()
    {
        mapper.BeforeFrame();
        world.engine.Frame(1.0 / 60.0);
    }
};

TEST_F(DialogAnswer, ClicksOnTheGameAreDroppedWhileADialogIsOpenAndTheAnswerIsRecorded)
{
    const std::string recording = (world.folder / "session.jsonl").string();
    std::string error;
    ASSERT_TRUE(mapper.Record(recording, "Menu", 1, error)) << error;
    dialogs.ShowMessage("No Internet!", "Connect.", "Retry", world.engine.debug);

    mapper.Handle(sdl_events::Click(100, 50));
    mapper.Handle(sdl_events::Click(100, 50, false));
    Frame();
    EXPECT_TRUE(world.Find("/Flag")->activeSelf()) << "the button under the dialog is not pressed";

    mapper.AnswerDialog("Retry");
    Frame();
    EXPECT_EQ(dialogs.current(), nullptr);
    mapper.Handle(sdl_events::Click(100, 50));
    mapper.Handle(sdl_events::Click(100, 50, false));
    Frame();
    EXPECT_FALSE(world.Find("/Flag")->activeSelf()) << "with the dialog gone the button takes clicks again";
    mapper.StopRecording();

    InputScript script;
    ASSERT_TRUE(script.Load(recording, error)) << error;
    int answers = 0;
    for (const ScriptAction& action : script.actions) {
        if (action.kind == ScriptAction::Kind::Answer) {
            EXPECT_EQ(action.name, "Retry");
            ++answers;
        }
    }
    EXPECT_EQ(answers, 1);
}

}  // namespace
