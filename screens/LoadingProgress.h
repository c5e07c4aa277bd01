#pragma once
// The progress shown on a loading screen: a bar that fills and a line of text ("Loading... 45%").
// The screen's routine tells it when its own wait begins (Begin) and hands it the scene load once
// that starts (Track); the first WaitShare of the bar fills with the wait, in real time, the rest
// with the load's progress, which a scene load reports from 0 to 0.9 until it is applied.
//
// Nothing here decides when the load happens: the owner's routine keeps its own clock, this only
// shows it. Without a Begin the bar stands empty.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class LoadingProgress : public engine::Component {
public:
    engine::Ref<engine::Image> Fill;   // the bar: its fillAmount follows the progress
    engine::Ref<engine::Text> Label;   // "<Caption> <percent>%"
    std::string Caption = "Loading...";
    float WaitShare = 0.8f;            // 0..1: the part of the bar the wait fills

    // The screen's own wait starts now and lasts `waitSeconds` of real time; forgets any load.
    void Begin(double waitSeconds);
    // The scene load the rest of the bar follows.
    void Track(std::shared_ptr<engine::AsyncOperation> load);
    // 0..1: the wait's share so far plus the load's.
    float progress() const;
    // The progress on a loading screen's object; null without a screen or without one on it.
    static LoadingProgress* Of(engine::GameObject* screen);

    void Update() override;

    static void describe(engine::TypeBuilder<LoadingProgress>& type);

private:
    void Show();

    std::shared_ptr<engine::AsyncOperation> load_;
    double wait_ = 0.0;    // seconds of real time the wait lasts
    double waited_ = 0.0;  // seconds of real time since Begin
    bool begun_ = false;
    int shownPercent_ = -1;
};
