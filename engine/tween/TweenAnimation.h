#pragma once
// One tween of its object: the alpha of the object's CanvasGroup (or Image), its local scale or
// its local position, moved from a start value to an end value over `duration` seconds with an
// easing curve, optionally looped. An object may carry several; each has an `id` that scene code
// uses to restart a group of them ("IsOpen", "IsClose", "Open").
//
// The DO... operations act on every tween of this object (DORestartById only on those with the
// id), so a reference to any one tween of a widget stands for all of them. Play, Restart, Rewind,
// Complete and Pause act on this tween alone.
//
// The start value is read from the object when the tween is first used (its Start, or the first
// operation called on it), unless `useFrom` gives one. A tween advances in the frame's animation
// phase (TweenSystem) while it plays and its component is active and enabled; deactivating the
// object holds it where it is, and it carries on when the object is active again.

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenEase.h"

namespace engine {

class CanvasGroup;
class Image;
template <class T>
class TypeBuilder;

enum class TweenType { Fade, Scale, Move };
enum class TweenLoop { Restart, Yoyo };

class TweenAnimation : public Component {
public:
    std::string id;
    TweenType animationType = TweenType::Fade;
    float duration = 1.0f;  // seconds per loop
    float delay = 0.0f;     // seconds before the first loop, after every restart
    Ease easeType = Ease::OutQuad;
    int loops = 1;  // loops to play; -1 repeats until stopped
    TweenLoop loopType = TweenLoop::Restart;
    float endValueFloat = 0.0f;       // Fade: target alpha 0..1
    Vector3 endValueV3{0.0f};         // Scale, Move: target local scale or local position
    bool useFrom = false;             // start from the values below instead of the object's own
    float fromValueFloat = 0.0f;
    Vector3 fromValueV3{0.0f};
    bool autoPlay = true;             // play when the component starts
    bool ignoreTimeScale = false;     // advance with real time instead of game time
    SceneEvent onComplete;            // fired when the last loop ends or the tween is completed

    // --- every tween of this object ---
    void DOPlay();
    void DOPause();
    void DORestart();
    void DORewind();
    // Jumps every running tween of the object to its end and stops it (its onComplete fires).
    void DOComplete();
    void DOPlayById(const std::string& tweenId);
    void DORestartById(const std::string& tweenId);

    // --- this tween ---
    void Play();    // from where it stands; a completed tween stays complete
    void Pause();
    void Restart(); // back to the start value, then play (after `delay` again)
    void Rewind();  // back to the start value, stopped
    void Complete();

    bool isPlaying() const { return playing_; }
    bool isComplete() const { return complete_; }
    // Seconds played since the last restart, the delay included.
    float elapsed() const { return elapsed_; }

    void Start() override;
    void OnEnable() override;

    // The animation phase: moves the tween on by `scaledDt` or `realDt` seconds.
    void Advance(float scaledDt, float realDt);
    bool wantsFrames() const { return playing_ && isActiveAndEnabled(); }

    static void describe(TypeBuilder<TweenAnimation>& type);

private:
    friend class TweenSystem;

    template <class Each>
    void ForEachOnObject(Each&& each);
    // Finds what the tween moves and reads its start value; false (one error line) when the object
    // has nothing this kind of tween can move.
    bool Prepare();
    void Apply(float share);    // share of the way from start to end
    void ApplyFinal();
    void Finish();
    void Enlist();

    Ref<CanvasGroup> group_;
    Ref<Image> image_;
    float startFloat_ = 0.0f;
    Vector3 startV3_{0.0f};
    float elapsed_ = 0.0f;
    bool prepared_ = false;
    bool unusable_ = false;
    bool playing_ = false;
    bool complete_ = false;
    bool listed_ = false;  // on the TweenSystem's list
    bool commanded_ = false;  // an operation was called before Start: no autoPlay then
    bool noSystemReported_ = false;
};

template <>
struct EnumNames<TweenType> {
    static constexpr std::pair<const char*, TweenType> values[] = {
        {"Fade", TweenType::Fade}, {"Scale", TweenType::Scale}, {"Move", TweenType::Move}};
};
template <>
struct EnumNames<TweenLoop> {
    static constexpr std::pair<const char*, TweenLoop> values[] = {{"Restart", TweenLoop::Restart},
                                                                    {"Yoyo", TweenLoop::Yoyo}};
};

}  // namespace engine
