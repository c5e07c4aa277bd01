#pragma once
// Keeps a loaded machine at 60 frames a second by drawing the world at fewer pixels: after each
// drawn frame it is told how long the frame kept the machine busy (game frames, drawing, and the
// GL driver finishing the picture; not the wait for the display), and it moves the render scale
// (the world's share of the window's pixels along each side) a step down when frames run long and
// a step back up when they have been short for a while. The widgets are always drawn at full size.
//
// Long: the mean of kDropFrames frames over kBudgetMs. Short: the mean of kRiseFrames frames so
// far under the budget that even the larger world (its pixels grow with the square of the scale)
// would stay under kRiseShare of it. A frame counts for at most kCountedMs: one hitch (a scene's
// first frame compiling its shaders, a load) does not take the scale down by itself, while a
// machine that is slow frame after frame still does. Switched off, the scale stays at 1.

class DynamicRenderScale {
public:
    static constexpr float kMin = 0.6f;
    static constexpr float kStep = 0.1f;
    static constexpr float kBudgetMs = 15.0f;  // of the 16.7 ms a frame has at 60 fps; the rest is the swap's
    static constexpr int kDropFrames = 8;
    static constexpr int kRiseFrames = 60;
    static constexpr float kRiseShare = 0.85f;
    static constexpr float kCountedMs = 2.0f * kBudgetMs;

    float scale() const { return scale_; }
    bool enabled() const { return enabled_; }
    // Off: the scale goes back to 1 and stays there.
    void SetEnabled(bool enabled);

    // After each drawn frame: the milliseconds it kept the machine busy.
    void Record(float busyMs);

private:
    void Restart();

    bool enabled_ = true;
    float scale_ = 1.0f;
    float shortSum_ = 0.0f;
    int shortCount_ = 0;
    float longSum_ = 0.0f;
    int longCount_ = 0;
};
