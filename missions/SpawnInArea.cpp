/*
 * Finds ground for an object by rejection: each draw picks a point over the terrain, tests it
 * against the weight map, then casts a ray straight down, and the first draw to pass places the
 * object. Awake loads the map, so the weights have no effect before it has run. The scene reaches
 * the placement through the registered operation.
 */
#include "missions/SpawnInArea.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void SpawnInArea::RandomPositionOnTerrain(engine::GameObject& obj)
{
    engine::TerrainCollider* terrain = engine().FindObjectOfType<engine::TerrainCollider>();
    engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    if (!terrain || !physics) {
        engine().debug.LogError(gameObject().path() + ": SpawnInArea needs an active terrain");
        return;
    }
    const engine::Vector3 size = terrain->terrainData.size();
    const engine::Vector3 origin = terrain->transform().position();
    physics->SyncTransforms();  // rays see what moved since the last physics step
    engine::Random& random = engine().random;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float x = random.Range(0.0f, size.x);
        const float z = random.Range(0.0f, size.z);
        // The map is tested first, so a point it rejects costs no ray.
        if (!MapAccepts(x, z, size))
            continue;
        // The draw is relative to the terrain's corner, so the origin is added: with a corner at y
        // 5, a height of 100 and an Offset of 10, the ray starts at y 115.
        const engine::Vector3 from(origin.x + x, origin.y + size.y + Offset, origin.z + z);
        engine::RaycastHit hit;
        if (!physics->Raycast(from, engine::Vector3(0.0f, -1.0f, 0.0f), engine::PhysicsWorld::kInfinity,
                              engine::PhysicsWorld::kAllLayers, engine::QueryTriggerInteraction::UseGlobal, hit))
            continue;
        if (TerrainOnly && hit.collider->gameObject().name() != "Terrain")
            continue;
        obj.transform().setPosition(engine::Vector3(from.x, hit.point.y + AboveGround, from.z));
        transform().RotateAround(engine::Vector3(0.0f, 1.0f, 0.0f), static_cast<float>(random.Range(0, 360)));
        return;
    }
    engine().debug.LogWarning(gameObject().path() + ": SpawnInArea found no place for \"" + obj.name() + "\" in " +
                              std::to_string(kMaxDraws) + " draws");
}

void SpawnInArea::Awake()
{
    if (!SpawnMap.empty())
        map_ = engine::GreyscalePicture::Load(engine().contentRoot + "/" + SpawnMap, engine().debug);
}

// Step 3 of a draw: the point's pixel must be above black and above a uniform draw in 0..1.
bool SpawnInArea::MapAccepts(float x, float z, const engine::Vector3& size)
{
    if (map_.empty())
        return true;
    // Scales metres to pixels and rounds to the nearest: 127 m along a 500 m side of a 100 pixel
    // map is 25.4, so column 25.
    const int column = static_cast<int>(std::lround(x * static_cast<float>(map_.width()) / size.x));
    const int row = static_cast<int>(std::lround(z * static_cast<float>(map_.height()) / size.z));
    const float grey = map_.GetPixel(column, row);
    // A grey of 0.25 passes about one draw in four. Black fails the first test and so uses up no
    // random number.
    return grey > 0.0f && grey > engine().random.value();
}

void SpawnInArea::describe(engine::TypeBuilder<SpawnInArea>& type)
{
    type.field("SpawnMap", &SpawnInArea::SpawnMap)
        .field("Offset", &SpawnInArea::Offset)
        .field("AboveGround", &SpawnInArea::AboveGround)
        .field("TerrainOnly", &SpawnInArea::TerrainOnly);
    type.operation("RandomPositionOnTerrain", &SpawnInArea::RandomPositionOnTerrain);
}
