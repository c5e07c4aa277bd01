/*
 * Turns a timed wait and a scene load into one fraction and draws it as a bar and a percentage.
 * Begin restarts the clock, Update advances it each frame, and Track adds the load; each of them
 * redraws through Show, which takes its value from progress().
 */
#include "screens/LoadingProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kLoadedProgress = 0.9f;  // what a scene load reports once read and built
}  // namespace

void LoadingProgress::Begin(double waitSeconds)
{
    wait_ = std::max(0.0, waitSeconds);
    waited_ = 0.0;
    // A finished load left from an earlier run would keep the last part of the bar filled.
    load_.reset();
    begun_ = true;
    Show();
}

void LoadingProgress::Track(std::shared_ptr<engine::AsyncOperation> load)
{
    load_ = std::move(load);
    Show();
}

float LoadingProgress::progress() const
{
    if (!begun_)
        return 0.0f;
    const float share = std::clamp(WaitShare, 0.0f, 1.0f);
    // A wait of zero counts as complete, which also avoids dividing by zero.
    const float waited = wait_ > 0.0 ? static_cast<float>(std::min(1.0, waited_ / wait_)) : 1.0f;
    float loaded = 0.0f;
    if (load_)
        loaded = load_->isDone ? 1.0f : std::clamp(load_->progress / kLoadedProgress, 0.0f, 1.0f);
    // With a share of 0.8, a finished wait and a load reporting 0.45 give 0.8 + 0.2 * 0.5 = 0.9.
    return share * waited + (1.0f - share) * loaded;
}

LoadingProgress* LoadingProgress::Of(engine::GameObject* screen)
{
    return screen ? screen->GetComponent<LoadingProgress>() : nullptr;
}

void LoadingProgress::Update()
{
    if (!begun_)
        return;
    waited_ += engine().time.unscaledDeltaTime;
    Show();
}

void LoadingProgress::Show()
{
    const float shown = progress();
    if (engine::Image* bar = Fill.get())
        bar->fillAmount = shown;
    const int percent = static_cast<int>(std::floor(shown * 100.0f + 0.5f));
    engine::Text* label = Label.get();
    // Formatting is skipped while the rounded percentage stands still; the initial -1 matches no
    // percentage, so the first call with a label writes it.
    if (!label || percent == shownPercent_)
        return;
    shownPercent_ = percent;
    char line[96];
    std::snprintf(line, sizeof line, "%s %d%%", Caption.c_str(), percent);
    label->text.assign(line);  // keeps the label's capacity: no allocation once it has held a line
}

void LoadingProgress::describe(engine::TypeBuilder<LoadingProgress>& type)
{
    type.field("Fill", &LoadingProgress::Fill)
        .field("Label", &LoadingProgress::Label)
        .field("Caption", &LoadingProgress::Caption)
        .field("WaitShare", &LoadingProgress::WaitShare);
}
