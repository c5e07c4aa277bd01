/*
 * Ties each component class to the string that scenes know it by, handing both to the engine's
 * registry in one call.
 */
#include "effects/EffectsComponents.h"

#include "effects/ColorGrading.h"
#include "effects/GenerateColliders.h"
#include "effects/ParameterRiseEvent.h"
#include "effects/RadialBlur.h"
#include "effects/RotateGameObject.h"
#include "effects/SkinMeshToMesh.h"
#include "effects/SpeedCues.h"
#include "effects/StrikeLook.h"
#include "effects/TerrainQualitySettings.h"
#include "effects/WindStreaks.h"
#include "engine/registry/ComponentRegistry.h"

void EffectsComponents::Register(engine::ComponentRegistry& registry)
{
    // The string is separate from the C++ name: renaming a class leaves existing scenes loading
    // only while its string here stays unchanged.
    registry.Add<ColorGrading>("ColorGrading");
    registry.Add<GenerateColliders>("GenerateColliders");
    registry.Add<ParameterRiseEvent>("ParameterRiseEvent");
    registry.Add<RadialBlur>("RadialBlur");
    registry.Add<RotateGameObject>("RotateGameObject");
    registry.Add<SkinMeshToMesh>("SkinMeshToMesh");
    registry.Add<TerrainQualitySettings>("TerrainQualitySettings");
    registry.Add<SpeedCues>("SpeedCues");
    registry.Add<StrikeLook>("StrikeLook");
    registry.Add<WindStreaks>("WindStreaks");
}
