#include "app/WindowStepper.h"

#include <algorithm>
#include <cmath>

int WindowStepper::Advance(double elapsedSeconds)
{
    if (elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds))
        banked_ += elapsedSeconds;
    // A hair of slack so that a vsync interval a little under 1/60 s still runs one frame.
    const double due = std::floor((banked_ + 1e-4) / kFrameSeconds);
    int steps = static_cast<int>(std::min(due, 1e6));
    banked_ = std::max(0.0, banked_ - static_cast<double>(steps) * kFrameSeconds);
    if (steps > kMaxStepsPerDraw) {
        dropped_ += steps - kMaxStepsPerDraw;
        steps = kMaxStepsPerDraw;
    }
    return steps;
}
