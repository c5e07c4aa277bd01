#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"

// The runner applies a line before the first frame whose time (frame / 60) reaches "at": the
// written time must fall after the previous frame's and not after this one's, even hours in.
TEST(InputRecorder, TheTimeWrittenForAFrameFallsInsideThatFrame)
{
    for (const long frame : {1L, 2L, 59L, 60L, 61L, 3600L, 216000L, 1000003L, 5184000L}) {
        const double at = InputRecorder::TimeOfFrame(frame);
        const double now = static_cast<double>(frame) * HeadlessRunner::kFrameSeconds;
        const double before = static_cast<double>(frame - 1) * HeadlessRunner::kFrameSeconds;
        EXPECT_LE(at, now + 1e-9) << frame;
        EXPECT_GT(at, before + 1e-9) << frame;
    }
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsNamedInTheError)
{
    InputRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open("/no/such/folder/flight.jsonl", "Playground", 1, error));
    EXPECT_FALSE(recorder.isOpen());
    EXPECT_NE(error.find("/no/such/folder/flight.jsonl: cannot be written"), std::string::npos) << error;
}
