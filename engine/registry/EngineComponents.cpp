/*
 * Fills a ComponentRegistry with the engine's own component classes, so that scene files can
 * create them by name. Each Add builds a ComponentType, lets the class describe its fields and
 * operations, and files it under both its name and its C++ type. Four component groups are handed
 * the same registry through their own Register functions.
 */
#include "engine/registry/EngineComponents.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraComponents.h"
#include "engine/ik/IkComponents.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/log/DebugLogger.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/registry/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/Water.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/SignalReceiver.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/KeyHint.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void EngineComponents::Register(ComponentRegistry& registry)
{
    // The string is the key that Find looks up, independent of the C++ class name, so changing one
    // breaks scene files that use it. Keep each name to one class: Add would replace the earlier
    // ComponentType while the type map still pointed to it.
    registry.Add<AudioSource>("AudioSource");
    registry.Add<Animator>("Animator");
    registry.Add<Button>("Button");
    registry.Add<ButtonShortcut>("ButtonShortcut");
    registry.Add<FocusScope>("FocusScope");
    registry.Add<KeyHint>("KeyHint");
    registry.Add<DebugLogger>("DebugLogger");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Light>("Light");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<NavMeshAgent>("NavMeshAgent");
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<PlayableDirector>("PlayableDirector");
    // Add constructs the class and calls its static describe, so a new entry needs its full header
    // included above, not just a forward declaration.
    registry.Add<RectTransform>("RectTransform");
    registry.Add<RenderSettings>("RenderSettings");
    registry.Add<RichText>("RichText");
    registry.Add<ScreenMaterial>("ScreenMaterial");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<SignalReceiver>("SignalReceiver");
    registry.Add<Slider>("Slider");
    registry.Add<Text>("Text");
    registry.Add<TweenAnimation>("TweenAnimation");
    registry.Add<Water>("Water");
    CameraComponents::Register(registry);
    IkComponents::Register(registry);
    ParticleComponents::Register(registry);
    PhysicsComponents::Register(registry);
}

}  // namespace engine
