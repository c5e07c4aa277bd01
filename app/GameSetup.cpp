/*
 * Fills a bare engine with its systems and then with the component types that scenes are built
 * from. Some systems are handed another system, the engine itself or data read from the data
 * folder, so the order of the lines matters. Registration comes last, when the systems are all in
 * place.
 */
#include "app/GameSetup.h"

#include "ads/AdsComponents.h"
#include "core/AddIds.h"
#include "core/CoreComponents.h"
#include "engine/ads/AdNetwork.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/notify/DesktopNotifier.h"
#include "engine/net/SharedDownloads.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/registry/EngineComponents.h"
#include "save/GameOptions.h"
#include "save/SaveComponents.h"
#include "camera/CameraGameComponents.h"
#include "creatures/CreaturesComponents.h"
#include "guidance/GuidanceComponents.h"
#include "missions/MissionComponents.h"
#include "cutscenes/CutscenesComponents.h"
#include "player/PlayerComponents.h"
#include "screens/ScreensComponents.h"
#include "services/ServicesComponents.h"
#include "effects/EffectsComponents.h"
#include "engine/render/QualitySettings.h"

#include <nlohmann/json.hpp>

// GameSession::Start calls this after it has set the data folder and the preferences, which are
// both read here, and before it loads a scene.
void GameSetup::Prepare(engine::Engine& engine)
{
    // Physics first: colliders join the world when they are enabled.
    engine.AddSystem<engine::PhysicsWorld>();
    engine.AddSystem<engine::AnimationSystem>();
    engine.AddSystem<engine::TimelineSystem>();
    engine.AddSystem<engine::TweenSystem>();
    engine.AddSystem<engine::CameraSystem>();
    engine.AddSystem<engine::NavigationSystem>();
    // Kept as a reference because SharedDownloads is built on it, so the web requests have to be
    // added first.
    engine::WebRequests& web = engine.AddSystem<engine::WebRequests>();
    engine.AddSystem<engine::SharedDownloads>(web);
    // settings.json is read and parsed once; the settings record and the device each take their part.
    const std::string settingsPath = engine.dataFolder + "/settings.json";
    // Parsed before the device is added, and kept until AddIds::Apply has used it further down.
    const nlohmann::json settings = AddIds::ReadSettings(settingsPath, engine.debug);
    engine.AddSystem<engine::Device>().TakeInstalledApps(settings, settingsPath, engine.debug);
    engine.AddSystem<engine::DesktopNotifier>(engine.dataFolder + "/notifications.json");
    engine.AddSystem<engine::ModalDialogs>();
    engine.AddSystem<engine::AdNetwork>(engine);
    engine.AddSystem<engine::QualitySettings>();
    // After the quality level it sets: the player's options from the preferences, applied.
    engine.AddSystem<GameOptions>(engine).Load();
    // Takes the ad ids from the JSON parsed above, so they are in place before the first scene
    // loads.
    AddIds::Apply(settings, settingsPath, engine.debug);
    // A new group of components needs its line here. FieldWatch::Resolve looks types up in this
    // registry, so a field watch on an unregistered type ends a headless run with an error.
    engine::EngineComponents::Register(engine.registry);
    Kest::CoreComponents::Register(engine.registry);
    SaveComponents::Register(engine.registry);
    Kest::CameraGameComponents::Register(engine.registry);
    // This group is given the whole engine where the others get only the registry, so keep it
    // below the systems.
    Kest::PlayerComponents::Register(engine);
    Kest::MissionComponents::Register(engine.registry);
    Kest::CutscenesComponents::Register(engine.registry);
    CreaturesComponents::Register(engine.registry);
    GuidanceComponents::Register(engine.registry);
    ScreensComponents::Register(engine.registry);
    ServicesComponents::Register(engine.registry);
    AdsComponents::Register(engine.registry);
    EffectsComponents::Register(engine.registry);
}
