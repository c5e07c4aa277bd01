#pragma once
// How many game frames of exactly 1/60 s the window runs before each draw. Real time is banked;
// after a slow draw the game catches up, but by at most kMaxStepsPerDraw frames: the rest of the
// debt is dropped, so a slow machine plays slower instead of falling ever further behind.

class WindowStepper {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kMaxStepsPerDraw = 4;

    // Banks `elapsedSeconds` of real time (negative counts as none) and returns the game frames
    // to run now, 0 to kMaxStepsPerDraw.
    int Advance(double elapsedSeconds);
    // Game frames of real time given up so far.
    long droppedFrames() const { return dropped_; }

private:
    double banked_ = 0.0;  // real seconds not yet run, less than one frame after Advance
    long dropped_ = 0;
};
