#include "app/GameSetup.h"

#include "core/AddIds.h"
#include "core/CoreComponents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/registry/EngineComponents.h"
#include "save/SaveComponents.h"
#include "camera/CameraGameComponents.h"
#include "missions/MissionComponents.h"
#include "player/PlayerComponents.h"
#include "screens/ScreensComponents.h"
#include "services/ServicesComponents.h"
#include "effects/EffectsComponents.h"
#include "engine/render/QualitySettings.h"

void GameSetup::Prepare(engine::Engine& engine)
{
    // Physics first: colliders join the world when they are enabled.
    engine.AddSystem<engine::PhysicsWorld>();
    engine.AddSystem<engine::AnimationSystem>();
    engine.AddSystem<engine::TweenSystem>();
    engine.AddSystem<engine::CameraSystem>();
    engine.AddSystem<engine::WebRequests>();
    engine.AddSystem<engine::Device>();
    engine.AddSystem<engine::QualitySettings>();
    AddIds::Load(engine.dataFolder + "/settings.json", engine.debug);
    engine::EngineComponents::Register(engine.registry);
    Kest::CoreComponents::Register(engine.registry);
    SaveComponents::Register(engine.registry);
    Kest::CameraGameComponents::Register(engine.registry);
    Kest::PlayerComponents::Register(engine);
    Kest::MissionComponents::Register(engine.registry);
    ScreensComponents::Register(engine.registry);
    ServicesComponents::Register(engine.registry);
    EffectsComponents::Register(engine.registry);
}
