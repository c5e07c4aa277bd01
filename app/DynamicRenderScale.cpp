/*
 * Feeds each frame time into two running means, a short one that can lower the scale and a long
 * one that can raise it. Each change of scale empties both, so times measured at the old size do
 * not judge the new one.
 */
#include "app/DynamicRenderScale.h"

#include <algorithm>
#include <cmath>

void DynamicRenderScale::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    scale_ = 1.0f;
    Restart();
}

void DynamicRenderScale::Record(float busyMs)
{
    if (!enabled_)
        return;
    busyMs = std::min(busyMs, kCountedMs);
    shortSum_ += busyMs;
    longSum_ += busyMs;
    ++shortCount_;
    ++longCount_;
    if (shortCount_ >= kDropFrames) {
        const float mean = shortSum_ / static_cast<float>(shortCount_);
        shortSum_ = 0.0f;
        shortCount_ = 0;
        if (mean > kBudgetMs && scale_ > kMin + 0.001f) {
            // Rounding to tenths keeps float error from building up over repeated steps.
            scale_ = std::max(kMin, std::round((scale_ - kStep) * 10.0f) / 10.0f);
            Restart();
            return;
        }
    }
    if (longCount_ >= kRiseFrames) {
        const float mean = longSum_ / static_cast<float>(longCount_);
        const float larger = std::min(1.0f, std::round((scale_ + kStep) * 10.0f) / 10.0f);
        // From 0.8 to 0.9 growth is 0.81 / 0.64, about 1.27, so the mean must be below roughly
        // 10.1 ms to rise.
        const float growth = (larger * larger) / (scale_ * scale_);
        if (scale_ < 0.999f && mean * growth < kBudgetMs * kRiseShare)
            scale_ = larger;
        Restart();
    }
}

void DynamicRenderScale::Restart()
{
    shortSum_ = 0.0f;
    shortCount_ = 0;
    longSum_ = 0.0f;
    longCount_ = 0;
}
