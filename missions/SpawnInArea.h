#pragma once
// Places objects at random points of the active terrain: a point is drawn over the terrain, kept
// with the probability its SpawnMap pixel gives (white likely, black never), and dropped onto the
// ground by a ray from above. Each placement also turns this prop's own object by a random whole
// number of degrees about the vertical.
//
// A configuration where no point can be accepted (a black map, no ground under the terrain, only
// rocks with TerrainOnly) gives up after kMaxDraws draws with one warning and leaves the object
// where it was.

#include <string>

#include "engine/math/MathTypes.h"
#include "engine/picture/GreyscalePicture.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class SpawnInArea : public engine::Component {
public:
    static constexpr int kMaxDraws = 10000;

    // The placement weights over the terrain: a greyscale picture under the content folder
    // (e.g. "pictures/meadow.png"), read when the prop wakes; empty for an even spread. A picture that
    // cannot be read, or is too large, gives one error line and the prop spreads evenly.
    std::string SpawnMap;
    float Offset = 10.0f;     // metres above the terrain's top where the rays start
    float AboveGround = 1.0f;  // metres between the hit point and the placed object
    bool TerrainOnly = true;  // accept only hits on the object named "Terrain"

    // Places `obj` at a random accepted point (see the file comment). Nothing happens without an
    // active terrain (one error line).
    void RandomPositionOnTerrain(engine::GameObject& obj);

    void Awake() override;

    static void describe(engine::TypeBuilder<SpawnInArea>& type);

private:
    bool MapAccepts(float x, float z, const engine::Vector3& size);

    engine::GreyscalePicture map_;  // empty: every point passes the map
};
