#pragma once
// One timed focus shot: the shot's own virtual camera takes over from the gameplay cameras with a
// configured blend, holds, then hands back; the HUD controls and the bird's controls are off during
// the shot. Started from scene events (Focus, FocusEnd). All waits are in game time.

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class VirtualCameraBase;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class CameraFocus : public engine::Component {
public:
    float FocusTimer = 5.0f;  // seconds the shot holds after its start event
    int Priority = 11;        // above the gameplay cameras while the shot is live
    engine::CameraBlendDefinition BlendModeStart{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
    engine::CameraBlendDefinition BlendModeEnd{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
    bool OffControls = true;       // hide the HUD controls and take control away during the shot
    bool OnControls = true;        // give control back (and show the HUD controls) at the end
    float StartDelay = 0.0f;       // seconds before the cut
    float StartEventDelay = 0.0f;  // seconds between the cut and On_VirtualCameraFocus_Start
    float EndEventDelay = 0.0f;    // seconds between the release and On_VirtualCameraFocus_End
    bool EndManually = false;      // hold until FocusEnd
    engine::Ref<engine::VirtualCameraBase> VirtualCameraFocus;
    bool FollowPlayer = false;     // the focus camera follows the bird's root transform
    bool LookAtPlayer = false;     // the focus camera looks at the bird's root transform
    bool DisableAtEnd = true;      // FocusEnd deactivates this object
    engine::SceneEvent On_VirtualCameraFocus_Start;
    engine::SceneEvent On_VirtualCameraFocus_End;

    // Starts the shot. A second Focus while one runs starts a second shot beside it.
    void Focus();
    // Ends a shot held with EndManually.
    void FocusEnd();

    void Start() override;

    static void describe(engine::TypeBuilder<CameraFocus>& type);

private:
    engine::Routine Shot();
    engine::Routine ManualEnd();
    void CutIn();
    void Release();
    // Fires the end event and hands the controls back as OnControls says.
    void HandBack();
    void BlendModeChange(const engine::CameraBlendDefinition& blend);
    void SetFocus(bool focus);
    bool HasCamera();
};

}  // namespace Kest
