#pragma once
// What the simulated ad network puts on the screen: one canvas in the persistent scene, drawn above
// every game screen, with the full-screen ad (title, body and its close control, which counts down
// until it is offered), the top banner and the MREC. Built on first use; AdNetwork tells it what is
// showing and syncs it once per frame.

#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/core/Ref.h"

namespace engine {

class AdNetwork;
class Button;
class Engine;
class GameObject;
class Text;

class AdOverlay {
public:
    static constexpr int kSortingOrder = 1000;  // above every game canvas

    void ShowFullScreen(AdFormat format, const std::string& adUnitId);
    void HideFullScreen();
    // Close-control countdown and the banner and MREC views; `secondsShown` is the real time the
    // full-screen ad has been up.
    void Sync(double secondsShown);

    AdOverlay(Engine& engine, AdNetwork& network);

private:
    void Build();
    GameObject& Widget(const char* name, GameObject& parent);
    void SyncView(AdFormat format, Ref<GameObject>& view, Ref<Text>& label);

    Engine& engine_;
    AdNetwork& network_;
    Ref<GameObject> root_;
    Ref<GameObject> fullScreen_;
    Ref<Text> title_;
    Ref<Text> body_;
    Ref<Button> close_;
    Ref<Text> closeLabel_;
    Ref<GameObject> banner_;
    Ref<Text> bannerLabel_;
    Ref<GameObject> mrec_;
    Ref<Text> mrecLabel_;
    int closeCountdown_ = -1;  // whole seconds last written on the close control
};

}  // namespace engine
