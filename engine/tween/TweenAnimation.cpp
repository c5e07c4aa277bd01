/*
 * Runs one tween as a small state machine that its operations and the frame drive together. Each
 * operation except Pause first calls Prepare, which finds the target and fixes the start value
 * once; Play and Restart then set `playing_` and enlist the tween with the TweenSystem. Advance
 * turns elapsed time into an eased share of the way, Apply writes it to the object, and Finish
 * ends the run and fires onComplete. The DO... operations repeat the single ones over the tweens
 * of the object.
 */
#include "engine/tween/TweenAnimation.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

// --- every tween of this object ---

void TweenAnimation::DOPlay()
{
    ForEachOnObject([](TweenAnimation& tween) { tween.Play(); });
}

void TweenAnimation::DOPause()
{
    ForEachOnObject([](TweenAnimation& tween) { tween.Pause(); });
}

void TweenAnimation::DORestart()
{
    ForEachOnObject([](TweenAnimation& tween) { tween.Restart(); });
}

void TweenAnimation::DORewind()
{
    ForEachOnObject([](TweenAnimation& tween) { tween.Rewind(); });
}

// Paused and waiting tweens are passed over, so their onComplete does not fire; Complete on a
// single tween has no such condition.
void TweenAnimation::DOComplete()
{
    ForEachOnObject([](TweenAnimation& tween) {
        if (tween.isPlaying())
            tween.Complete();
    });
}

void TweenAnimation::DOPlayById(const std::string& tweenId)
{
    ForEachOnObject([&tweenId](TweenAnimation& tween) {
        if (tween.id == tweenId)
            tween.Play();
    });
}

void TweenAnimation::DORestartById(const std::string& tweenId)
{
    ForEachOnObject([&tweenId](TweenAnimation& tween) {
        if (tween.id == tweenId)
            tween.Restart();
    });
}

// --- this tween ---

void TweenAnimation::Play()
{
    commanded_ = true;
    if (!Prepare() || complete_)
        return;
    playing_ = true;
    Enlist();
}

// Elapsed time is kept, so Play carries on from here. Called before Start, it also prevents the
// autoplay.
void TweenAnimation::Pause()
{
    commanded_ = true;
    playing_ = false;
}

void TweenAnimation::Restart()
{
    Rewind();
    // Rewind has already tried Prepare, so the flag tells whether there is anything to move.
    if (unusable_)
        return;
    playing_ = true;
    Enlist();
}

void TweenAnimation::Rewind()
{
    commanded_ = true;
    if (!Prepare())
        return;
    playing_ = false;
    complete_ = false;
    elapsed_ = 0.0f;
    Apply(0.0f);
}

void TweenAnimation::Complete()
{
    commanded_ = true;
    if (!Prepare() || complete_)
        return;
    Finish();
}

// --- lifecycle ---

void TweenAnimation::Start()
{
    if (autoPlay && !commanded_)
        Play();
    else
        Prepare();
}

void TweenAnimation::OnEnable()
{
    // Covers a tween told to play while inactive, which Enlist turned away.
    if (playing_)
        Enlist();
}

// Worked example: delay 0.5, duration 2, three Yoyo loops, elapsed 3.0. Then t is 2.5, loop is 1
// and within is 0.25; loop 1 is odd, so it runs backwards and the curve is read at 0.75. Finish
// comes once t reaches 6.
void TweenAnimation::Advance(float scaledDt, float realDt)
{
    if (!playing_)
        return;
    elapsed_ += ignoreTimeScale ? realDt : scaledDt;
    const float t = elapsed_ - delay;
    if (t < 0.0f)
        return;
    // Zero loops count as one. A negative count fails the `loopCount > 0` test and so repeats
    // without end.
    const int loopCount = loops == 0 ? 1 : loops;
    // The duration test also protects the divisions below: a zero duration finishes as soon as the
    // delay is over, even with endless loops.
    if (duration <= 0.0f || (loopCount > 0 && t >= duration * static_cast<float>(loopCount))) {
        Finish();
        return;
    }
    const float loop = std::floor(t / duration);
    const float within = (t - loop * duration) / duration;
    const bool backwards = loopType == TweenLoop::Yoyo && static_cast<long>(loop) % 2 == 1;
    Apply(TweenEase::Evaluate(easeType, backwards ? 1.0f - within : within));
}

// --- helpers ---

template <class Each>
void TweenAnimation::ForEachOnObject(Each&& each)
{
    // Collected first: a completion event may add components to the object.
    std::vector<TweenAnimation*> found;
    gameObject().GetComponents(found);
    // Held as Refs because a handler run by one tween may remove another, which is then skipped.
    std::vector<Ref<TweenAnimation>> tweens(found.begin(), found.end());
    for (const Ref<TweenAnimation>& tween : tweens) {
        if (tween)
            each(*tween);
    }
}

bool TweenAnimation::Prepare()
{
    // Runs once: a failed search is neither repeated nor logged again, even if a CanvasGroup is
    // added later.
    if (prepared_)
        return !unusable_;
    prepared_ = true;
    switch (animationType) {
    case TweenType::Fade:
        // The CanvasGroup takes precedence; the Image is looked up only without one.
        group_ = GetComponent<CanvasGroup>();
        if (!group_)
            image_ = GetComponent<Image>();
        if (!group_ && !image_) {
            unusable_ = true;
            engine().debug.LogError("TweenAnimation \"" + gameObject().name() + "\" (id \"" + id +
                                    "\"): a Fade tween needs a CanvasGroup or an Image on its object");
            return false;
        }
        startFloat_ = useFrom ? fromValueFloat : (group_ ? group_->alpha : image_->colorAlpha);
        break;
    case TweenType::Scale:
        startV3_ = useFrom ? fromValueV3 : transform().localScale;
        break;
    case TweenType::Move:
        startV3_ = useFrom ? fromValueV3 : transform().localPosition;
        break;
    }
    return true;
}

// Linear from start to end: alpha 1 to 0 at share 0.25 gives 0.75. The share is not clamped, so
// OutBack carries the value past the end for a while. End values are read on each call, unlike the
// start value.
void TweenAnimation::Apply(float share)
{
    switch (animationType) {
    case TweenType::Fade: {
        const float alpha = startFloat_ + (endValueFloat - startFloat_) * share;
        if (CanvasGroup* group = group_.get())
            group->alpha = alpha;
        else if (Image* image = image_.get())
            image->colorAlpha = alpha;
        break;
    }
    case TweenType::Scale:
        transform().localScale = startV3_ + (endValueV3 - startV3_) * share;
        break;
    case TweenType::Move:
        transform().localPosition = startV3_ + (endValueV3 - startV3_) * share;
        break;
    }
}

// Skips the easing and writes an exact end. Two Yoyo loops end at the start value, three at the
// end value; an endless Yoyo that is completed goes to the end value.
void TweenAnimation::ApplyFinal()
{
    // A yoyo with an even number of loops ends where it began.
    const bool endsAtStart = loopType == TweenLoop::Yoyo && loops > 0 && loops % 2 == 0;
    Apply(endsAtStart ? 0.0f : 1.0f);
}

// The event comes last, so a handler that calls Restart on this tween finds it complete and its
// new state is not overwritten.
void TweenAnimation::Finish()
{
    ApplyFinal();
    playing_ = false;
    complete_ = true;
    // Set to the full nominal length, whatever the frame overshot or Complete skipped: delay 0.5
    // and three loops of 2 give 6.5.
    elapsed_ = delay + duration * static_cast<float>(loops > 0 ? loops : 1);
    onComplete.Invoke();
}

// An inactive tween keeps `playing_` set but stays off the list. A missing TweenSystem is logged
// once per tween.
void TweenAnimation::Enlist()
{
    if (!isActiveAndEnabled())
        return;  // OnEnable enlists it
    if (TweenSystem* system = engine().GetSystem<TweenSystem>()) {
        system->Register(*this);
    } else if (!noSystemReported_) {
        noSystemReported_ = true;
        engine().debug.LogError("TweenAnimation \"" + gameObject().name() +
                                "\": the engine has no TweenSystem to play it");
    }
}

// Registers the settings and the DO... operations; the single-tween operations and the running
// state are left out.
void TweenAnimation::describe(TypeBuilder<TweenAnimation>& type)
{
    type.field("id", &TweenAnimation::id)
        .field("animationType", &TweenAnimation::animationType)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("easeType", &TweenAnimation::easeType)
        .field("loops", &TweenAnimation::loops)
        .field("loopType", &TweenAnimation::loopType)
        .field("endValueFloat", &TweenAnimation::endValueFloat)
        .field("endValueV3", &TweenAnimation::endValueV3)
        .field("useFrom", &TweenAnimation::useFrom)
        .field("fromValueFloat", &TweenAnimation::fromValueFloat)
        .field("fromValueV3", &TweenAnimation::fromValueV3)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .field("onComplete", &TweenAnimation::onComplete);
    type.operation("DOPlay", &TweenAnimation::DOPlay)
        .operation("DOPause", &TweenAnimation::DOPause)
        .operation("DORestart", &TweenAnimation::DORestart)
        .operation("DORewind", &TweenAnimation::DORewind)
        .operation("DOComplete", &TweenAnimation::DOComplete)
        .operation("DOPlayById", &TweenAnimation::DOPlayById)
        .operation("DORestartById", &TweenAnimation::DORestartById);
}

}  // namespace engine
