#pragma once
// The built-in meshes a MeshRenderer names: "box", "sphere", "capsule", "cylinder", "cone" (unit
// size, centred on the origin, axis along y) and "plane" (10 x 10 m in x and z, facing up).

#include <string_view>

#include "engine/render/MeshData.h"

namespace engine {

class Primitives {
public:
    // False when `name` is not a primitive.
    static bool Make(std::string_view name, MeshData& out);

    static MeshData Box();
    static MeshData Sphere();
    static MeshData Capsule();
    static MeshData Cylinder();
    static MeshData Cone();
    static MeshData Plane();

private:
    // A surface of revolution about y through the (radius, height) profile points, `sides` around.
    static MeshData Lathe(const Vector2* profile, int count, int sides);
};

}  // namespace engine
